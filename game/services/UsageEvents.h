#pragma once

#include <string>

#include "engine/services/AnalyticsService.h"

// The game's analytics events. They reach the analytics service only while the player's consent
// stands; otherwise they are dropped here.
struct UsageEvents {
    static void LogEvent(const std::string& name,
                         const ink::AnalyticsService::Parameters& parameters = {});
};
