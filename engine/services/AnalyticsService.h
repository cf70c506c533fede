#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ink {

// The switches of the analytics and performance-reporting services.
struct AnalyticsSwitches {
    bool initializeOnStartup = false;
    bool enabled = false;
    bool deviceStats = false;
    bool limitUserTracking = true;
    bool performanceReporting = false;

    bool operator==(const AnalyticsSwitches&) const = default;
};

// Usage analytics and performance reporting. Events are dropped unless analytics is enabled.
class AnalyticsService {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    virtual ~AnalyticsService() = default;

    virtual void SetSwitches(const AnalyticsSwitches& switches) = 0;
    virtual const AnalyticsSwitches& Switches() const = 0;
    virtual void LogEvent(const std::string& name, const Parameters& parameters) = 0;

    // One line that says what the switches are now, for the privacy window and the log.
    static std::string Describe(const AnalyticsSwitches& switches);

    static AnalyticsService& Current();
    // Installs `service`; null goes back to a fresh local one.
    static void SetCurrent(std::unique_ptr<AnalyticsService> service);
};

// Records switch changes and events as lines in a local file (and the game log); nothing leaves
// the device. Without a file (tests, a store in memory) only the game log hears of them.
class LocalAnalyticsService final : public AnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics.log";

    LocalAnalyticsService() = default;
    // Appends to `<folder>/analytics.log`; an empty folder keeps no file.
    explicit LocalAnalyticsService(const std::string& folder);

    void SetSwitches(const AnalyticsSwitches& switches) override;
    const AnalyticsSwitches& Switches() const override { return _switches; }
    void LogEvent(const std::string& name, const Parameters& parameters) override;

private:
    void Record(const std::string& line);

    AnalyticsSwitches _switches;
    bool _reported = false;
    std::ofstream _file;
};

}  // namespace ink
