/*
 * Runs the local advert and analytics services without a network. The advert test moves time by
 * hand with Tick and takes one interstitial from loading through showing to closing; the analytics
 * test compares the whole log file with the lines expected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/services/AdvertService.h"
#include "engine/services/AnalyticsService.h"
#include "tests/support/TempFolder.h"

namespace {

// The local advert stand-in, as the game sees it through the interface.
TEST(LocalAdvertServiceTest, LoadsAfterItsLatencyFailsAtItsRateAndClosesOnce) {
    // Failure rates of 0 here and 1 further down take chance out of the test.
    ink::LocalAdvertService slow({.loadSeconds = 1.0f, .failureRate = 0.0f});
    slow.LoadInterstitial();
    EXPECT_FALSE(slow.IsInterstitialReady()) << "nothing loads before the service starts";
    slow.Init("key");
    slow.LoadInterstitial();
    slow.Tick(0.5f);
    EXPECT_FALSE(slow.IsInterstitialReady());
    // Paused time must not count: 5 s would easily cover the 0.5 s still to load, yet only the
    // tick after resuming finishes it.
    slow.OnApplicationPause(true);
    slow.Tick(5.0f);
    EXPECT_FALSE(slow.IsInterstitialReady()) << "a paused app loads nothing";
    slow.OnApplicationPause(false);
    slow.Tick(0.5f);
    ASSERT_TRUE(slow.IsInterstitialReady());

    int closed = 0;
    std::function<void()> close;
    // The presenter keeps the callback instead of calling it, so the interstitial stays open until
    // the test closes it.
    slow.SetPresenter([&](std::function<void()> done) { close = std::move(done); });
    struct Counter {
        int* n;
        void Closed() { ++*n; }
    } counter{&closed};
    slow.InterstitialClosed().Subscribe(&counter, &Counter::Closed);
    slow.ShowInterstitial();
    EXPECT_TRUE(slow.Showing());
    EXPECT_FALSE(slow.IsInterstitialReady()) << "a shown interstitial is used up";
    close();
    // A second report of the same closing must not raise the event again.
    close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(slow.Showing());

    ink::LocalAdvertService failing({.loadSeconds = 0.0f, .failureRate = 1.0f});
    failing.Init("key");
    failing.LoadInterstitial();
    // One second is well past the zero latency, so only the failure can keep it from being ready.
    failing.Tick(1.0f);
    EXPECT_FALSE(failing.IsInterstitialReady());
}

TEST(LocalAnalyticsServiceTest, KeepsLinesOnTheDeviceAndOnlyWhileSwitchedOn) {
    const ink::test::TempFolder folder;
    {
        // The service lives only in this block, so its lines must be in the file by the time it is
        // read below.
        ink::LocalAnalyticsService analytics(folder.Path().string());
        // Even all-off switches are written down as a line, while the event after them is dropped.
        analytics.SetSwitches({});
        analytics.LogEvent("dropped", {});
        ink::AnalyticsSwitches on;
        on.enabled = true;
        analytics.SetSwitches(on);
        // Setting the same switches again must add no second line.
        analytics.SetSwitches(on);
        analytics.LogEvent("StartGame", {{"mode", "Survival"}});
    }
    std::ifstream file(folder.Path() / ink::LocalAnalyticsService::FILE_NAME);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(),
              "switches: analytics off, start-up off, device statistics off, tracking limited, "
              "performance reporting off\n"
              "switches: analytics on, start-up off, device statistics off, tracking limited, "
              "performance reporting off\n"
              "event StartGame mode=Survival\n");
}

}  // namespace
