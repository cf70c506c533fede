#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// Development screenshots: "Screens<N>.png" in the app's data folder, numbered on from the
// highest file already there so no earlier shot is overwritten. Requests closer than 0.1 s of
// real time to the last shot are dropped; on a device nothing is ever written.
class ScreenShotMaker : public ink::Component {
public:
    static constexpr double MIN_INTERVAL = 0.1;

    // The file queued, or nothing when the request was dropped.
    static std::optional<std::string> CaptureScreenshot();
    // Number of the next shot, once the folder has been looked at.
    static int32_t Counter() { return counter; }
    static void ResetRun();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    // One past the highest "Screens<N>.png" in `folder`.
    static int32_t NextFreeNumber(const std::string& folder);

    inline static int32_t counter = -1;  // not counted yet
    inline static std::optional<double> _lastTime;
};
