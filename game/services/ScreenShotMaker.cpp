/*
 * Queues numbered screenshots from editor runs. A request passes the editor, folder and interval
 * checks in turn before a number is used. The number and the time of the last shot are static, so
 * they belong to the run and not to one component.
 */
#include "game/services/ScreenShotMaker.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/ScreenCapture.h"

namespace {

constexpr std::string_view PREFIX = "Screens";
constexpr std::string_view SUFFIX = ".png";

}  // namespace

int32_t ScreenShotMaker::NextFreeNumber(const std::string& folder) {
    int32_t next = 0;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = item.path().filename().string();
        // "Screens.png" has 11 characters, exactly prefix plus suffix, and is skipped: at least
        // one character must lie between them.
        if (name.size() <= PREFIX.size() + SUFFIX.size() || !name.starts_with(PREFIX) ||
            !name.ends_with(SUFFIX)) {
            continue;
        }
        const char* first = name.data() + PREFIX.size();
        const char* last = name.data() + name.size() - SUFFIX.size();
        int32_t number = 0;
        const auto [end, status] = std::from_chars(first, last, number);
        // The whole middle part must be a number: "Screens12.png" makes the next number 13, while
        // "Screens12b.png" is ignored.
        if (status == std::errc() && end == last && number >= next) {
            next = number + 1;
        }
    }
    return next;
}

std::optional<std::string> ScreenShotMaker::CaptureScreenshot() {
    if (!ink::Application::IsEditor() || !ink::World::HasCurrent()) {
        return std::nullopt;
    }
    const std::string& folder = ink::Application::PersistentDataPath();
    if (folder.empty()) {
        ink::Log::Warning("No data folder to keep screenshots in; none taken.");
        return std::nullopt;
    }
    // Real time of the whole run: a new scene does not hold captures back.
    const double now = ink::World::Current().Time().unscaledTime;
    // The first shot has no earlier time to wait for; after one at 5.0 s, requests up to and
    // including 5.1 s are dropped.
    if (_lastTime && now <= *_lastTime + MIN_INTERVAL) {
        return std::nullopt;
    }
    // The folder is scanned only for the first shot after a reset; later shots just count up.
    if (counter < 0) {
        counter = NextFreeNumber(folder);
    }
    const std::string path =
        folder + "/" + std::string(PREFIX) + std::to_string(counter) + std::string(SUFFIX);
    ink::Log::Info(path);
    ink::ScreenCapture::CaptureScreenshot(path);
    ++counter;
    _lastTime = now;
    return path;
}

void ScreenShotMaker::ResetRun() {
    counter = -1;
    _lastTime.reset();
}

void ScreenShotMaker::Start() {
    GetWorld().DontDestroyOnLoad(&GetEntity());
}

void ScreenShotMaker::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<ScreenShotMaker>("ScreenShotMaker");
}
