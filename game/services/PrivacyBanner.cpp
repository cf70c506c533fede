/*
 * Shows one line about the current consent, counts unscaled time and switches its own entity off
 * when the time is up. The line is chosen in OnEnable only, so a change of consent while the
 * banner is up appears at the next enable, which also restarts the clock.
 */
#include "game/services/PrivacyBanner.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/services/PrivacyPolicy.h"

const char* PrivacyBanner::Line() {
    if (!PrivacyPolicy::IsAccepted()) {
        return "No adverts or analytics: privacy not agreed";
    }
    return PrivacyPolicy::TrackingAllowed() ? "Adverts on, tracking allowed · Privacy in the menu"
                                            : "Adverts on, no tracking · Privacy in the menu";
}

void PrivacyBanner::OnEnable() {
    if (_text) {
        _text->SetText(Line());
    }
    _shown = 0.0f;
}

void PrivacyBanner::Update() {
    // Real time: a match that starts paused still lets it go.
    _shown += ink::Time::UnscaledDeltaTime();
    if (_shown >= _seconds) {
        GetEntity().SetActive(false);
        return;
    }
    if (ink::CanvasGroup* group = GetEntity().GetComponent<ink::CanvasGroup>(); group) {
        const float left = _seconds - _shown;
        // With 5 seconds shown and a fade of 0.6, alpha stays clamped at 1 until 4.4 and is 0.5 at
        // 4.7. A fade of zero skips the division.
        group->SetAlpha(_fadeSeconds > 0.0f ? std::clamp(left / _fadeSeconds, 0.0f, 1.0f) : 1.0f);
    }
}

void PrivacyBanner::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<PrivacyBanner>("PrivacyBanner")
        .Field("_text", &PrivacyBanner::_text)
        .Field("_seconds", &PrivacyBanner::_seconds)
        .Field("_fadeSeconds", &PrivacyBanner::_fadeSeconds);
}
