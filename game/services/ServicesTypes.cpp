/*
 * Registers the service components by passing one registry to each class's own RegisterType, which
 * holds that class's name and fields.
 */
#include "game/services/ServicesTypes.h"

#include "game/services/AskForReviewUI.h"
#include "game/services/FadeOutPrivacy.h"
#include "game/services/InterstitialCard.h"
#include "game/services/InterstitialIntegration.h"
#include "game/services/MerchButton.h"
#include "game/services/MoreAppsButton.h"
#include "game/services/PrivacyBanner.h"
#include "game/services/PrivacyPolicy.h"
#include "game/services/ScreenShotMaker.h"
#include "game/services/SelectUIButton.h"

// A new service component needs a line here besides its own RegisterType, because this function
// calls each class by name and finds none by itself.
void RegisterServicesTypes(ink::TypeRegistry& registry) {
    InterstitialIntegration::RegisterType(registry);
    InterstitialCard::RegisterType(registry);
    PrivacyPolicy::RegisterType(registry);
    FadeOutPrivacy::RegisterType(registry);
    PrivacyBanner::RegisterType(registry);
    AskForReviewUI::RegisterType(registry);
    MoreAppsButton::RegisterType(registry);
    MerchButton::RegisterType(registry);
    ScreenShotMaker::RegisterType(registry);
    SelectUIButton::RegisterType(registry);
}
