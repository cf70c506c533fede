/*
 * Checks the static Application calls for pausing, opening addresses, quitting and the identifier,
 * and how Window reports a missing display. Application's state outlives a test, so the tests that
 * pause, quiet the log, ask to quit or set an identifier put that back before they end. The last
 * opened address is not cleared, so the address tests compare it with what they passed in
 * themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"

namespace ink::test {
namespace {

struct PauseLog {
    std::vector<bool> seen;
    void Changed(bool paused) { seen.push_back(paused); }
};

TEST(ApplicationTest, PausingAndResumingTellTheServicesOncePerChange) {
    PauseLog log;
    Application::PauseChanged().Subscribe(&log, &PauseLog::Changed);
    Application::SetPaused(true);
    // Setting the value it already has must raise no event: three calls here, but only true and
    // false reach the log.
    Application::SetPaused(true);
    EXPECT_TRUE(Application::IsPaused());
    Application::SetPaused(false);
    // The event holds a pointer to a local object, so it must be dropped before the log goes out
    // of scope.
    Application::PauseChanged().Unsubscribe(&log, &PauseLog::Changed);
    EXPECT_EQ(log.seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Application::IsPaused());
}

TEST(ApplicationTest, WithoutAWindowAddressesAreOnlyLoggedAndEmptyOnesRefused) {
    // An assertion rather than an expectation: with a window the test stops here, before any
    // address is opened.
    ASSERT_FALSE(Application::HasWindow());
    EXPECT_TRUE(Application::OpenURL("https://example.org/privacy"));
    EXPECT_EQ(Application::LastOpenedURL(), "https://example.org/privacy");
    EXPECT_NE(Log::LastLine().find("example.org/privacy"), std::string::npos);
    Log::SetQuiet(true);
    EXPECT_FALSE(Application::OpenURL(""));
    Log::SetQuiet(false);
    EXPECT_EQ(Application::LastOpenedURL(), "https://example.org/privacy");
}

TEST(ApplicationTest, OnlyHttpsAddressesAreOpened) {
    Log::SetQuiet(true);
    for (const char* url : {"http://example.org/", "file:///etc/passwd", "javascript:alert(1)",
                            "market://details?id=x", "mailto:someone@example.org",
                            "https:", "https://", "https:///path", "ftp://example.org/",
                            " https://example.org/", "https://example.org/ --flag",
                            "https://example.org/\nsecond", "https://exa\tmple.org/"}) {
        EXPECT_FALSE(Application::IsWebAddress(url)) << url;
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        // A refused address must not replace the last one that was opened.
        EXPECT_NE(Application::LastOpenedURL(), url);
    }
    Log::SetQuiet(false);
    // The scheme matches in either case and a path is optional; the address is kept exactly as
    // given, capitals included.
    for (const char* url : {"https://example.org", "HTTPS://example.org/privacy?lang=en#top"}) {
        EXPECT_TRUE(Application::IsWebAddress(url)) << url;
        EXPECT_TRUE(Application::OpenURL(url)) << url;
        EXPECT_EQ(Application::LastOpenedURL(), url);
    }
}

TEST(ApplicationTest, QuitIsAskedOnceAndANewRunStartsWithoutIt) {
    Application::ResetQuit();
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    Application::ResetQuit();
    EXPECT_FALSE(Application::QuitRequested());
}

TEST(ApplicationTest, TheIdentifierIsWhatTheAppSetsIt) {
    Application::SetIdentifier("com.example.game");
    EXPECT_EQ(Application::Identifier(), "com.example.game");
    Application::SetIdentifier("");
    EXPECT_TRUE(Application::Identifier().empty());
}

// Sets environment variables for one scope and puts the old values back.
class Environment {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before the change, and an unset variable is kept apart from one
        // set to an empty string.
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~Environment() {
        // Undone newest first, so a name set twice ends with its first value: from x, setting 1
        // then 2 saves x and 1, and writing back 1 then x restores x.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(ApplicationTest, NoDisplayIsReportedEvenWhereSdlFallsBackToDrawingOffscreen) {
    Environment env;
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    env.Set("SDL_VIDEODRIVER", nullptr);
    std::string reason;
    EXPECT_FALSE(Window::DisplayAvailable(reason));
    EXPECT_FALSE(reason.empty());
}

}  // namespace
}  // namespace ink::test
