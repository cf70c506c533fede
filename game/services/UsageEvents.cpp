/*
 * Consent is read anew for each event, so nothing is queued and a later acceptance replays
 * nothing.
 */
#include "game/services/UsageEvents.h"

#include "game/services/PrivacyPolicy.h"

void UsageEvents::LogEvent(const std::string& name,
                           const ink::AnalyticsService::Parameters& parameters) {
    if (!PrivacyPolicy::IsAccepted()) {
        return;
    }
    ink::AnalyticsService::Current().LogEvent(name, parameters);
}
