/*
 * Holds one service for the whole process and supplies the local one that writes text lines.
 * Current and SetCurrent share a static slot, filled on first use with a local service that has no
 * folder. SetSwitches and LogEvent each build one line and pass it to Record. Events are dropped
 * until SetSwitches has turned analytics on, as the enabled switch starts false.
 */
#include "engine/services/AnalyticsService.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace ink {
namespace {

std::unique_ptr<AnalyticsService>& Installed() {
    static std::unique_ptr<AnalyticsService> service = std::make_unique<LocalAnalyticsService>();
    return service;
}

const char* OnOff(bool on) {
    return on ? "on" : "off";
}

}  // namespace

std::string AnalyticsService::Describe(const AnalyticsSwitches& s) {
    return std::string("analytics ") + OnOff(s.enabled) + ", start-up " +
           OnOff(s.initializeOnStartup) + ", device statistics " + OnOff(s.deviceStats) +
           ", tracking " + (s.limitUserTracking ? "limited" : "allowed") +
           ", performance reporting " + OnOff(s.performanceReporting);
}

AnalyticsService& AnalyticsService::Current() {
    return *Installed();
}

// The old service is destroyed here, so a reference kept from Current must not be used afterwards.
void AnalyticsService::SetCurrent(std::unique_ptr<AnalyticsService> service) {
    Installed() = service ? std::move(service) : std::make_unique<LocalAnalyticsService>();
}

LocalAnalyticsService::LocalAnalyticsService(const std::string& folder) {
    if (folder.empty()) {
        return;
    }
    const std::filesystem::path path = std::filesystem::path(folder) / FILE_NAME;
    _file.open(path, std::ios::app);
    if (!_file) {
        Log::Warning("Cannot write ", path.string(), "; analytics lines go to the log only.");
    }
}

void LocalAnalyticsService::SetSwitches(const AnalyticsSwitches& switches) {
    // The first setting of a run is written even when it changes nothing, so the log always
    // says what the switches were.
    if (_reported && switches == _switches) {
        return;
    }
    _reported = true;
    _switches = switches;
    Record("switches: " + Describe(switches));
}

void LocalAnalyticsService::LogEvent(const std::string& name, const Parameters& parameters) {
    if (!_switches.enabled) {
        return;
    }
    // With the parameters level=3 and stars=2, an event named win gives "event win level=3
    // stars=2".
    std::string line = "event " + name;
    for (const auto& [key, value] : parameters) {
        line += " " + key + "=" + value;
    }
    Record(line);
}

void LocalAnalyticsService::Record(const std::string& line) {
    Log::Info("Analytics (local only): ", line);
    if (_file) {
        _file << line << '\n';
        // Flushed after each line, so lines already recorded survive a crash of the game.
        _file.flush();
    }
}

}  // namespace ink
