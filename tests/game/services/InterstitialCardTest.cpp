/*
 * Shows an interstitial through a LocalAdvertService whose presenter puts up the real card, then
 * follows it to its closing. The card must silence and freeze the game, refuse to close early,
 * survive a scene change, and finally restore the earlier time scale and volume. Closing runs from
 * the card through the presenter's callback to the service, which notifies its subscribers.
 */
#include "game/services/InterstitialCard.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/game/services/ServicesFixture.h"

using InterstitialCardTest = ServicesFixture;

TEST_F(InterstitialCardTest, HoldsTheGameAndItsSoundUntilClosedAfterTheCountdown) {
    Load("Empty");
    ink::Audio::SetVolume(0.8f);
    ink::Time::SetTimeScale(1.0f);
    // No load time and no failures, so the advert is ready straight after the request without any
    // ticking.
    ink::LocalAdvertService local({.loadSeconds = 0.0f, .failureRate = 0.0f});
    local.SetPresenter(
        [](std::function<void()> closed) { InterstitialCard::Present("Card", std::move(closed)); });
    int closed = 0;
    struct Counter {
        int* n;
        void Closed() { ++*n; }
    } counter{&closed};
    local.InterstitialClosed().Subscribe(&counter, &Counter::Closed);
    local.Init("key");
    local.LoadInterstitial();
    ASSERT_TRUE(local.IsInterstitialReady());
    local.ShowInterstitial();

    InterstitialCard* card = world.FindObjectOfType<InterstitialCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(ink::Time::TimeScale(), 0.0f);
    EXPECT_EQ(ink::Audio::Volume(), 0.0f);
    ink::Button* close = At("Card/Close")->GetComponent<ink::Button>();
    EXPECT_FALSE(close->Interactable());

    // The countdown runs in real time although the game stands still.
    Run(1.2f);
    card->Close();
    EXPECT_EQ(closed, 0) << "not closable during the countdown";
    EXPECT_EQ(At("Card/Close")->GetComponent<ink::Text>()->GetText(), "Close in 2");

    Load("Empty");  // a scene change underneath leaves it up
    ASSERT_EQ(world.FindObjectOfType<InterstitialCard>(), card);
    // With the 1.2 seconds before, about 3.1 have now passed, and the countdown is over.
    Run(1.9f);
    EXPECT_TRUE(close->Interactable());
    card->Close();
    // The checks below are made after one more frame, by which time the card is gone from the
    // world.
    Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(local.Showing());
    EXPECT_EQ(world.FindObjectOfType<InterstitialCard>(), nullptr);
    EXPECT_EQ(ink::Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(ink::Audio::Volume(), 0.8f);
}
