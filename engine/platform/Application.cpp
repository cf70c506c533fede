/*
 * Keeps the app's process-wide flags, strings and events in one shared state that the static
 * methods read and write. Most calls only store or return a value, so the platform layer pushes
 * facts in and game code polls them or subscribes to the events. Two paths do more: opening an
 * address passes a filter before SDL sees it, and a change of pause raises events synchronously.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Log.h"

namespace ink {

namespace {
struct State {
    bool quit = false;
    bool paused = false;
    bool editor = false;
    bool window = false;
    std::string dataPath;
    std::string identifier;
    std::string lastUrl;
    Event<bool> pauseChanged;
    Event<> pauseRequested;
    bool replaying = false;
    std::string replayToWatch;
};
// Built on the first call, so code that runs during static initialisation can already use it.
State& Get() {
    static State state;
    return state;
}
}  // namespace

void Application::Quit() {
    Get().quit = true;
}

bool Application::QuitRequested() {
    return Get().quit;
}

void Application::ResetQuit() {
    Get().quit = false;
}

bool Application::OpenURL(const std::string& url) {
    if (url.empty()) {
        Log::Warning("Asked to open an empty address; nothing opened.");
        return false;
    }
    if (!IsWebAddress(url)) {
        Log::Warning("Refused to open \"", url,
                     "\": only https addresses are opened; nothing opened.");
        return false;
    }
    // Recorded before the window check, so headless runs can read it back; a rejected address
    // leaves the previous one in place.
    Get().lastUrl = url;
    if (!Get().window) {
        Log::Info("Would open ", url, " (no window, so nothing opens)");
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Cannot open ", url, ": ", SDL_GetError());
        return false;
    }
    Log::Info("Opened ", url);
    return true;
}

bool Application::IsWebAddress(std::string_view url) {
    // Any other scheme (file:, a custom one, a local program's) would let whoever wrote the
    // address in the content choose what the platform runs.
    constexpr std::string_view SCHEME = "https://";
    // Rejects the bare scheme too, which keeps the loop below and the final url[SCHEME.size()] in
    // range.
    if (url.size() <= SCHEME.size()) {
        return false;
    }
    for (size_t i = 0; i < SCHEME.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != SCHEME[i]) {
            return false;
        }
    }
    // Blanks and control characters have no place in an address and only serve to confuse
    // whatever the platform hands it to.
    return std::none_of(url.begin(), url.end(),
                        [](char c) {
                            // Where char is signed, a UTF-8 byte such as 0xC3 would be negative
                            // and count as a control character without this cast.
                            const auto byte = static_cast<unsigned char>(c);
                            return byte <= ' ' || byte == 0x7f;
                        }) &&
           url[SCHEME.size()] != '/';
}

const std::string& Application::LastOpenedURL() {
    return Get().lastUrl;
}

const std::string& Application::Identifier() {
    return Get().identifier;
}

void Application::SetIdentifier(std::string identifier) {
    Get().identifier = std::move(identifier);
}

const std::string& Application::PersistentDataPath() {
    return Get().dataPath;
}

void Application::SetPersistentDataPath(std::string path) {
    Get().dataPath = std::move(path);
}

bool Application::IsEditor() {
    return Get().editor;
}

void Application::SetEditor(bool editor) {
    Get().editor = editor;
}

bool Application::HasWindow() {
    return Get().window;
}

void Application::SetHasWindow(bool hasWindow) {
    Get().window = hasWindow;
}

bool Application::IsPaused() {
    return Get().paused;
}

void Application::SetPaused(bool paused) {
    // Repeated focus events with the same value stop here, so listeners hear each change once.
    if (Get().paused == paused) {
        return;
    }
    // Set before the events go out, so a listener that calls IsPaused sees the new value.
    Get().paused = paused;
    Log::Info(paused ? "App paused" : "App resumed");
    Get().pauseChanged.Raise(paused);
    if (paused && !Get().replaying) {
        RequestPause();
    }
}

void Application::SetReplaying(bool replaying) {
    Get().replaying = replaying;
}

bool Application::IsReplaying() {
    return Get().replaying;
}

void Application::WatchReplay(std::string path) {
    Get().replayToWatch = std::move(path);
}

std::string Application::TakeReplayToWatch() {
    // Leaves an empty string behind, so a request is handed out once; a later WatchReplay before
    // the take replaces the earlier path.
    return std::exchange(Get().replayToWatch, std::string());
}

void Application::RequestPause() {
    Get().pauseRequested.Raise();
}

Event<>& Application::PauseRequested() {
    return Get().pauseRequested;
}

Event<bool>& Application::PauseChanged() {
    return Get().pauseChanged;
}

}  // namespace ink
