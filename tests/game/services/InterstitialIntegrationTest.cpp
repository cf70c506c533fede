/*
 * Checks when the advert entry points show, load or stay silent, against a service whose recorded
 * calls can be counted. Short scripts of game overs, deaths and level starts go through one
 * dispatcher, and a table holds the totals expected after each script. The other tests load scenes
 * or add the component directly to cover start-up, tracking, consent, pausing and the hand-over
 * into a second run. Consent, the ready flag and the counters outlive a single call, so each test
 * sets the ones it depends on before acting.
 */
#include <functional>
#include <memory>

#include "tests/game/services/ServicesFixture.h"

namespace {

// Writes the stored agreement directly, so no policy window is needed. The tests call it before a
// scene or component starts the service.
void Accept() {
    ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
}

// One call of an entry point: 'S' a survival game over, 'D' a level death, or a level start
// at that level number (1..20).
struct Call {
    char kind;
    int level = 0;
};

// The level start takes no argument and reads the level from GameModel::LevelIndex, so that is
// written first, and it keeps its value after the call.
void Perform(const Call& call) {
    switch (call.kind) {
        case 'S':
            InterstitialIntegration::ShowInterstialGameOverSurvival();
            break;
        case 'D':
            InterstitialIntegration::ShowInterstialGameOverLevels();
            break;
        // A kind other than 'S' or 'D' lands here, so a mistyped one would run as a level start.
        default:
            GameModel::LevelIndex = call.level;
            InterstitialIntegration::ShowInterstialStartLevel();
            break;
    }
}

constexpr Call S{'S'};
constexpr Call D{'D'};
constexpr Call L(int level) {
    return Call{'L', level};
}

// The table fills this by position, so reordering or inserting a field shifts the meaning of the
// rows without a compile error where the types still convert.
struct Sequence {
    const char* name;
    std::vector<Call> calls;
    bool ready = true;
    bool noAds = false;
    bool consent = true;
    int shows = 0;
    int loads = 0;
    bool showedAdOnDeath = false;
    int adCounter = 0;
    int adCounterGameStart = 0;
};

}  // namespace

using InterstitialIntegrationTest = ServicesFixture;

TEST_F(InterstitialIntegrationTest, EntryPointsShowOnTheCountedCallsOnly) {
    // Survival game overs and deaths add to one counter, but a game over acts at three and a death
    // at two. So {S, D} counts 1, 2 and shows on the death, while {D, S, S} counts 1, 2, 3 and
    // shows on the last game over. Five game overs show once at the third and leave 2. Level
    // starts have their own counter: levels 5, 6, 7 show at the third start, and level 8 leaves it
    // at 1.
    const std::vector<Sequence> table = {
        {"third survival game over shows", {S, S, S}, true, false, true, 1, 0, false, 0, 0},
        {"counter starts over after a show", {S, S, S, S, S}, true, false, true, 1, 0, false, 2, 0},
        {"not ready at the count loads and consumes it",
         {S, S, S},
         false,
         false,
         true,
         0,
         1,
         false,
         0,
         0},
        {"every second level death shows", {D, D, D, D}, true, false, true, 2, 0, true, 0, 0},
        {"a death's turn marks the next start even with none ready",
         {D, D},
         false,
         false,
         true,
         0,
         1,
         true,
         0,
         0},
        {"a death off its turn leaves the next start its own",
         {D},
         true,
         false,
         true,
         0,
         0,
         false,
         1,
         0},
        {"level deaths and game overs share a count",
         {D, S, S},
         true,
         false,
         true,
         1,
         0,
         false,
         0,
         0},
        {"a game over then a death reaches the death's count",
         {S, D},
         true,
         false,
         true,
         1,
         0,
         true,
         0,
         0},
        {"levels 1 and 2 count silently, level 3 shows",
         {L(1), L(2), L(3)},
         true,
         false,
         true,
         1,
         0,
         false,
         0,
         0},
        {"late starts show every third",
         {L(5), L(6), L(7), L(8)},
         true,
         false,
         true,
         1,
         0,
         false,
         0,
         1},
        {"a start not ready loads", {L(4), L(4), L(4)}, false, false, true, 0, 1, false, 0, 0},
        {"NoAds: nothing at all",
         {S, S, S, D, D, L(3), L(3), L(3)},
         true,
         true,
         true,
         0,
         0,
         false,
         0,
         0},
        {"no consent: nothing at all",
         {S, S, S, D, D, L(3), L(3), L(3)},
         true,
         false,
         false,
         0,
         0,
         false,
         0,
         0},
    };
    for (const Sequence& c : table) {
        SCOPED_TRACE(c.name);
        // The expected values are totals from zero, so each row needs fresh counters and a fresh
        // call record. Consent and readiness are set after this, before the first call.
        NewRun();
        ink::Settings::Current().SetInt("AGREED_START_POLICY", c.consent ? 1 : 0);
        GameModel::NoAds = c.noAds;
        // Cleared by hand so that a true left by an earlier death row can't carry into this one.
        GameModel::GameLevelsShowedAdOnDeath = false;
        adverts->ready = c.ready;
        for (const Call& call : c.calls) {
            Perform(call);
        }
        EXPECT_EQ(adverts->Count("show"), c.shows);
        EXPECT_EQ(adverts->Count("load"), c.loads);
        EXPECT_EQ(GameModel::GameLevelsShowedAdOnDeath, c.showedAdOnDeath);
        EXPECT_EQ(InterstitialIntegration::AdCounter(), c.adCounter);
        EXPECT_EQ(InterstitialIntegration::AdCounterGameStart(), c.adCounterGameStart);
        // Stronger than zero shows and loads: with adverts off or consent absent, the service must
        // not have recorded a call of any kind.
        if (!c.consent || c.noAds) {
            EXPECT_TRUE(adverts->calls.empty());
        }
    }
}

TEST_F(InterstitialIntegrationTest, ServiceStartsOncePerRunAndPreloadsWhenNothingIsReady) {
    Accept();
    adverts->ready = false;
    for (int load = 0; load < 3; ++load) {
        Load("Menu");
    }
    // Readiness stays false through three scene loads, so each asks for an advert again, giving
    // three loads against a single init.
    EXPECT_EQ(adverts->Count("init"), 1);
    EXPECT_EQ(adverts->Count("load"), 3);
    EXPECT_TRUE(InterstitialIntegration::Inited());
    // Either variant may be picked, so the test accepts both names.
    const std::string name = InterstitialIntegration::Name();
    EXPECT_TRUE(name == InterstitialIntegration::PARTNER_NAME ||
                name == InterstitialIntegration::PUBLISHER_NAME)
        << name;

    // With one loaded, a later scene leaves it alone.
    adverts->ready = true;
    Load("Menu");
    EXPECT_EQ(adverts->Count("load"), 3);
}

TEST_F(InterstitialIntegrationTest, StartingTheServiceLimitsUserTrackingAndNothingElse) {
    Accept();
    // Starts with tracking not limited, so that the one expected change is visible and a change to
    // any other switch fails the comparison.
    ink::AnalyticsSwitches before;
    before.enabled = true;
    before.limitUserTracking = false;
    analytics->switches = before;
    // Added on its own instead of through the Menu scene, where the opt-out choice changes these
    // switches too.
    world.CreateEntity("Adverts")->AddComponent<InterstitialIntegration>();
    Frames(1);
    ASSERT_EQ(adverts->Count("init"), 1);
    ink::AnalyticsSwitches expected = before;
    expected.limitUserTracking = true;
    EXPECT_EQ(analytics->switches, expected);

    // Once per run: a later advert object leaves the switch as the player has set it since.
    analytics->switches = before;
    world.CreateEntity("MoreAdverts")->AddComponent<InterstitialIntegration>();
    Frames(1);
    EXPECT_EQ(analytics->switches, before);
}

TEST_F(InterstitialIntegrationTest, AdvertConsentFollowsTheTrackingChoiceNeverABlanketYes) {
    Accept();
    ink::Settings::Current().SetInt("OPT_OUT_TOGGLE", 1);
    adverts->ready = false;
    Load("Menu");
    // The count catches consent that was switched on and then off again, which the final flag
    // alone would miss.
    EXPECT_EQ(adverts->Count("consent:on"), 0);
    EXPECT_FALSE(adverts->consent);
}

TEST_F(InterstitialIntegrationTest, PauseReachesTheServiceWhileTheAdvertObjectIsUp) {
    Accept();
    Load("Menu");
    ink::Application::SetPaused(true);
    ink::Application::SetPaused(false);
    EXPECT_EQ(adverts->Count("pause"), 1);
    EXPECT_EQ(adverts->Count("resume"), 1);
}

// What a match takes over from earlier in its run (the started service and its variant, the
// counters, a loaded advert) is taken up again by a run of its own, as a replay's playback
// begins: the counted game over shows there as it did in the run.
TEST_F(InterstitialIntegrationTest, WhatAMatchTakesOverIsTakenUpAgainInARunOfItsOwn) {
    Accept();
    int shown = 0;
    // Ownership moves to AdvertService, so the raw pointer is taken before the move and is good
    // only while that service exists. The presenter counts a show and reports it closed at once,
    // and it holds shown by reference.
    auto installLocal = [&shown] {
        auto local =
            std::make_unique<ink::LocalAdvertService>(ink::LocalAdvertService::Config{0.5f, 0.0f});
        local->SetPresenter([&shown](std::function<void()> closed) {
            ++shown;
            closed();
        });
        ink::LocalAdvertService* service = local.get();
        ink::AdvertService::SetCurrent(std::move(local));
        return service;
    };
    ink::LocalAdvertService* inRun = installLocal();
    Load("Menu");  // starts the service, which begins loading one
    inRun->Tick(1.0f);
    ASSERT_TRUE(inRun->IsInterstitialReady());
    // Two game overs bring the counter to 2, one short of a show.
    Perform(S);
    Perform(S);
    ink::Replay::Settings carried;
    // Taken while the first run's state still stands, before the new run begins.
    InterstitialIntegration::CarryInto(carried);
    const std::string variant = InterstitialIntegration::Name();
    world.LoadSceneNow("Empty");

    NewRun();
    // The new service has to be current before TakeOver, which makes its advert ready without a
    // tick here.
    ink::LocalAdvertService* ownRun = installLocal();
    InterstitialIntegration::TakeOver(carried, 11);
    EXPECT_TRUE(InterstitialIntegration::Inited());
    EXPECT_EQ(InterstitialIntegration::Name(), variant);
    EXPECT_EQ(InterstitialIntegration::AdCounter(), 2);
    EXPECT_TRUE(ownRun->IsInterstitialReady()) << "the loaded advert is loaded here too";
    Perform(S);
    // Both services add to the same total, so 1 also proves that the first run showed nothing.
    EXPECT_EQ(shown, 1) << "the third game over shows, as in the run";
}
