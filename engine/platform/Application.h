#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace ink {

// The app as game code sees it: quitting, opening an external address, its identity and data
// folder, whether it runs inside the development editor, and pausing. Works headless too: the
// platform layer fills it in when a window exists.
class Application {
public:
    // The app's store identifier ("com.example.game"), set by the app as it starts; empty until
    // then.
    static const std::string& Identifier();
    static void SetIdentifier(std::string identifier);

    // Asks the main loop to stop once the current frame is over.
    static void Quit();
    static bool QuitRequested();
    // A new run in the same process (tests) starts without a pending quit.
    static void ResetQuit();

    // Opens a web address in the system's browser (SDL_OpenURL, never through a shell).
    // Headless runs only log the address: nothing outside the game may open. False, logged,
    // for an address that is not https (IsWebAddress) or when the system refuses.
    static bool OpenURL(const std::string& url);
    // An https address with something after the scheme and no blank or control character.
    static bool IsWebAddress(std::string_view url);
    static const std::string& LastOpenedURL();

    // The folder the settings store and other persistent files live in.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // `--dev`: the run stands for a session inside the development editor.
    static bool IsEditor();
    static void SetEditor(bool editor);

    // True while the app draws to a window (and so may open addresses for real).
    static bool HasWindow();
    static void SetHasWindow(bool hasWindow);

    // Focus lost or minimised. Services that must stop while the player is away (adverts)
    // subscribe to PauseChanged: true on pause, false on resume.
    static bool IsPaused();
    static void SetPaused(bool paused);
    static Event<bool>& PauseChanged();
    // Asks a running match to open its pause menu, so the player comes back to a stopped game:
    // raised when the app pauses and when the game controller in use is unplugged.
    static void RequestPause();
    // While a replay plays, the pauses are the recorded run's: the watcher's focus leaves the
    // match alone.
    static void SetReplaying(bool replaying);
    static bool IsReplaying();
    static Event<>& PauseRequested();

    // Asks the app to play the replay file at `path` from the next frame on and, at its end,
    // to bring the player back to the menu where they pressed for it.
    static void WatchReplay(std::string path);
    // The replay asked for since the last call, or empty.
    static std::string TakeReplayToWatch();
};

}  // namespace ink
