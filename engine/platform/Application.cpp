#include "engine/platform/Application.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace ink {

namespace {
struct State {
    bool quit = false;
    bool paused = false;
    bool editor = false;
    bool window = false;
    std::string dataPath;
    std::string lastUrl;
    Event<bool> pauseChanged;
};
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

const std::string& Application::LastOpenedURL() {
    return Get().lastUrl;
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
    if (Get().paused == paused) {
        return;
    }
    Get().paused = paused;
    Log::Info(paused ? "App paused" : "App resumed");
    Get().pauseChanged.Raise(paused);
}

Event<bool>& Application::PauseChanged() {
    return Get().pauseChanged;
}

}  // namespace ink
