/*
 * Turns the stored consent and tracking choice into one of three fixed lines.
 */
#include "game/services/PrivacyBanner.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/services/PrivacyPolicy.h"

const char* PrivacyBanner::Line() {
    if (!PrivacyPolicy::IsAccepted()) {
        return "No adverts or analytics: privacy not agreed";
    }
    return PrivacyPolicy::TrackingAllowed() ? "Adverts on, tracking allowed · Privacy in the menu"
                                            : "Adverts on, no tracking · Privacy in the menu";
}

// The text is set only here, so a choice changed while the banner is up appears when it is next
// enabled.
void PrivacyBanner::OnEnable() {
    if (_text) {
        _text->SetText(Line());
    }
}

void PrivacyBanner::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<PrivacyBanner>("PrivacyBanner").Field("_text", &PrivacyBanner::_text);
}
