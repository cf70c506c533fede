#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/AdvertService.h"
#include "engine/services/AnalyticsService.h"

// An advert service that writes down every call; `ready` is what readiness polls answer.
class RecordingAdverts final : public ink::AdvertService {
public:
    bool ready = true;
    std::vector<std::string> calls;
    bool consent = false;

    void ValidateIntegration() override { calls.push_back("validate"); }
    std::string Version() const override { return "recording"; }
    void SetConsent(bool value) override {
        consent = value;
        calls.push_back(value ? "consent:on" : "consent:off");
    }
    void Init(const std::string&) override { calls.push_back("init"); }
    // Polling is not written down, so a test can require `calls` to be empty even if readiness was
    // asked for.
    bool IsInterstitialReady() override { return ready; }
    void LoadInterstitial() override { calls.push_back("load"); }
    void ShowInterstitial() override { calls.push_back("show"); }
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }

    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

// An analytics service that keeps its switches and the events it was given.
class RecordingAnalytics final : public ink::AnalyticsService {
public:
    ink::AnalyticsSwitches switches;
    std::vector<std::string> events;
    bool everEnabled = false;

    void SetSwitches(const ink::AnalyticsSwitches& s) override {
        switches = s;
        // Once true it stays true, whatever is set later. Lifting the tracking limit counts as
        // enabling too, so switches that are all off but have `limitUserTracking` false also set
        // it.
        everEnabled = everEnabled || s.enabled || s.deviceStats || s.performanceReporting ||
                      !s.limitUserTracking;
    }
    const ink::AnalyticsSwitches& Switches() const override { return switches; }
    void LogEvent(const std::string& name, const Parameters&) override { events.push_back(name); }
};
