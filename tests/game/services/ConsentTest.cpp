#include "tests/game/services/ServicesFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/services/PrivacyPolicy.h"
#include "game/services/UsageEvents.h"

namespace {

// Looks the component up anew on each call, because a scene change can replace it. A scene that
// holds a PrivacyPolicy must be loaded first, as the result is dereferenced.
PrivacyPolicy& Policy() {
    return *ink::World::Current().FindObjectOfType<PrivacyPolicy>();
}

}  // namespace

class ConsentTest : public ServicesFixture {
protected:
    ink::Toggle& ToggleAt(const std::string& path) {
        ink::Entity* entity = At(path);
        EXPECT_NE(entity, nullptr) << path;
        return *entity->GetComponent<ink::Toggle>();
    }
    // Loads the menu and accepts the start policy the way a player does.
    void AcceptInMenu() {
        Load("Menu");
        ToggleAt("PrivacyPolicy/StartPolicy/Agree").SetIsOn(true);
        Policy().OnClickAcceptStartPolicy();
        Frames(2);
    }
    // Closes the app and starts it again on the same store.
    void Restart() {
        world.LoadSceneNow("Empty");
        ReopenStore();
        NewRun();
    }
    void EveryEntryPoint() {
        for (int i = 0; i < 6; ++i) {
            GameModel::LevelIndex = 5;
            InterstitialIntegration::ShowInterstialGameOverSurvival();
            InterstitialIntegration::ShowInterstialGameOverLevels();
            InterstitialIntegration::ShowInterstialStartLevel();
            UsageEvents::LogEvent("StartGame");
        }
    }
    // No advert, analytics or reporting call that does anything reached a service.
    void ExpectNothingReachedTheServices() {
        for (const char* call : {"init", "load", "show", "consent:on"}) {
            EXPECT_EQ(adverts->Count(call), 0) << call;
        }
        EXPECT_TRUE(analytics->events.empty());
        EXPECT_FALSE(analytics->everEnabled);
    }
};

TEST_F(ConsentTest, NewPlayerMeetsTheStartPolicyWithTheAcceptButtonAsleepUntilAgreeing) {
    Load("Privacy");
    EXPECT_EQ(world.ActiveSceneName(), "Privacy");
    EXPECT_TRUE(Active("PrivacyPolicy/StartPolicy"));
    EXPECT_TRUE(Active("PrivacyPolicy/StartPolicy/ArrowA"));
    EXPECT_FALSE(Active("PrivacyPolicy/StartPolicy/ArrowB"));
    ink::Entity* accept = At("PrivacyPolicy/StartPolicy/Accept");
    EXPECT_FALSE(accept->GetComponent<ink::Button>()->Interactable());
    EXPECT_FLOAT_EQ(accept->GetComponent<ink::CanvasGroup>()->Alpha(), 0.3f);
    EXPECT_FALSE(Active("PrivacyPolicy/Adverts"));

    // The button's handler without the switch on changes nothing.
    Policy().OnClickAcceptStartPolicy();
    // -99 is the default that Stored returns for a missing key, so the refused call wrote nothing
    // at all, not even a 0.
    EXPECT_EQ(Stored("AGREED_START_POLICY"), -99);

    ToggleAt("PrivacyPolicy/StartPolicy/Agree").SetIsOn(true);
    EXPECT_FALSE(Active("PrivacyPolicy/StartPolicy/ArrowA"));
    EXPECT_TRUE(Active("PrivacyPolicy/StartPolicy/ArrowB"));
    EXPECT_TRUE(accept->GetComponent<ink::Button>()->Interactable());
    EXPECT_FLOAT_EQ(accept->GetComponent<ink::CanvasGroup>()->Alpha(), 1.0f);

    Policy().OnClickAcceptStartPolicy();
    // Accepting in the Privacy scene leads on to Menu, and the checks below need the frames in
    // which that change happens.
    Frames(2);
    EXPECT_EQ(Stored("AGREED_START_POLICY"), 1);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    EXPECT_FALSE(Active("PrivacyPolicy/StartPolicy"));
    EXPECT_TRUE(Active("PrivacyPolicy/Adverts"));
    EXPECT_EQ(adverts->Count("init"), 1);
}

TEST_F(ConsentTest, WithoutConsentNoServiceCallDoesAnything) {
    Load("Privacy");
    Load("Menu");
    Run(1.0f);
    // Opting in before accepting is kept as a choice and allows nothing yet.
    ToggleAt("PrivacyPolicy/Window/MainText/OptOut").SetIsOn(false);
    EXPECT_EQ(Stored("OPT_OUT_TOGGLE"), 0);
    EveryEntryPoint();
    ExpectNothingReachedTheServices();
    EXPECT_FALSE(adverts->consent);
    EXPECT_EQ(analytics->switches, ink::AnalyticsSwitches{});
}

// What the switches hold: analytics (with its start-up and device statistics switches) on or
// off, user tracking limited or not, and advert consent.
struct Switches {
    bool analytics;
    bool limited;
    bool consent;
};

TEST_F(ConsentTest, AnalyticsRunsInTheRunThatAcceptsAndEveryStartIsOptedOut) {
    auto expect = [this](const Switches& s) {
        EXPECT_EQ(analytics->switches.enabled, s.analytics);
        EXPECT_EQ(analytics->switches.initializeOnStartup, s.analytics);
        EXPECT_EQ(analytics->switches.deviceStats, s.analytics);
        EXPECT_FALSE(analytics->switches.performanceReporting);
        EXPECT_EQ(analytics->switches.limitUserTracking, s.limited);
        EXPECT_EQ(adverts->consent, s.consent);
    };
    ink::Toggle* optOut = nullptr;
    auto setOptOut = [&](bool on) {
        optOut = &ToggleAt("PrivacyPolicy/Window/MainText/OptOut");
        optOut->SetIsOn(on);
        EXPECT_EQ(Stored("OPT_OUT_TOGGLE"), on ? 1 : 0);
    };

    AcceptInMenu();
    EXPECT_EQ(Stored("OPT_OUT_TOGGLE"), 1);
    expect({true, true, false});
    setOptOut(false);
    expect({true, false, true});

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Restart();
        Load("Privacy");
        Frames(2);
        EXPECT_EQ(world.ActiveSceneName(), "Menu") << "a player who accepted goes on at once";
        EXPECT_FALSE(Active("PrivacyPolicy/StartPolicy"));
        EXPECT_TRUE(Active("PrivacyPolicy/Adverts"));
        EXPECT_EQ(adverts->Count("init"), 1);
        // Whatever the last run chose, this one starts opted out with the switch on.
        EXPECT_EQ(Stored("OPT_OUT_TOGGLE"), 1);
        EXPECT_TRUE(ToggleAt("PrivacyPolicy/Window/MainText/OptOut").IsOn());
        expect({false, true, false});
        // Opting in lasts for the run, and lets tracking and personalised adverts on alone.
        setOptOut(false);
        expect({false, false, true});
        Load("Menu");
        EXPECT_EQ(Stored("OPT_OUT_TOGGLE"), 1) << "a new scene is a new start of the window";
        setOptOut(false);
    }

    // A development run leaves the tracking switches as they stand: only the choice is kept.
    Restart();
    ink::Application::SetEditor(true);
    Load("Menu");
    expect({false, true, false});
    setOptOut(false);
    expect({false, true, false});
}

TEST_F(ConsentTest, WithdrawingStopsEverythingAtOnceAndReturnsToTheStartPolicy) {
    AcceptInMenu();
    Policy().ActivatePolicyGUI();
    EXPECT_TRUE(Active("PrivacyPolicy/Window/MainText/Withdraw"));
    Policy().OnButtonOptOut2021();
    EXPECT_TRUE(Active("PrivacyPolicy/Dialog"));

    // Withdrawn from a paused match: the fade and the way back still run.
    ink::Time::SetTimeScale(0.0f);
    // Accepting has already started the adverts in this run, so later calls are compared with
    // these counts and not with zero.
    const int shownBefore = adverts->Count("show");
    const int loadsBefore = adverts->Count("load");
    Policy().OptOut2021Final();
    // Withdrawal stores an explicit 0, which differs from the -99 a player who never answered
    // would give.
    EXPECT_EQ(Stored("AGREED_START_POLICY"), 0);
    EXPECT_EQ(Stored("AGREED_POLICY"), 0);
    EXPECT_FALSE(adverts->consent);
    EXPECT_EQ(analytics->switches, ink::AnalyticsSwitches{});
    EXPECT_FALSE(Active("PrivacyPolicy/Adverts"));
    // Only events logged after the withdrawal matter now. ExpectNothingReachedTheServices would
    // not fit, because analytics was rightly enabled earlier in this run.
    analytics->events.clear();
    EveryEntryPoint();
    EXPECT_EQ(adverts->Count("show"), shownBefore);
    EXPECT_EQ(adverts->Count("load"), loadsBefore);
    EXPECT_TRUE(analytics->events.empty());

    EXPECT_TRUE(Active("PrivacyPolicy/Fade"));
    // The steps bracket the moment of the goodbye: still hidden after about 1.45 seconds, up after
    // about 1.55, and by about 1.75 the start policy is back.
    Run(1.45f);
    EXPECT_FALSE(Active("PrivacyPolicy/Goodbye"));
    Run(0.1f);
    EXPECT_TRUE(Active("PrivacyPolicy/Goodbye"));
    Run(0.2f);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    // Menu was already the active scene before withdrawing, so its name alone proves little; the
    // start policy being up again is what shows the return.
    EXPECT_TRUE(Active("PrivacyPolicy/StartPolicy"));
    EXPECT_FALSE(Active("PrivacyPolicy/Adverts"));
}

TEST_F(ConsentTest, ThePrivacyWindowOffersWithdrawalOnlyAfterAcceptingAndOpensItsLinks) {
    Load("Menu");
    Policy().ActivatePolicyGUI();
    EXPECT_TRUE(Active("PrivacyPolicy/Window"));
    EXPECT_FALSE(Active("PrivacyPolicy/Window/MainText/Withdraw"));
    EXPECT_FALSE(Active("PrivacyPolicy/Banner"));

    Policy().OnButtonLinks();
    EXPECT_EQ(ink::Application::LastOpenedURL(), "https://example.test/privacy");
    Policy().ShowPolicyLinks();
    EXPECT_TRUE(Active("PrivacyPolicy/Window/Links"));
    EXPECT_FALSE(Active("PrivacyPolicy/Window/MainText"));
    Policy().OnButtonPartnerLink(1);
    EXPECT_EQ(ink::Application::LastOpenedURL(), "https://example.test/p1");
    Policy().OnButtonPartnerLink(3);
    EXPECT_EQ(ink::Application::LastOpenedURL(), "https://example.test/p1") << "no such partner";

    Policy().ClosePolicyGUI();
    EXPECT_FALSE(Active("PrivacyPolicy/Window"));
    EXPECT_TRUE(Active("PrivacyPolicy/Banner"));
}

// The policy reads in the game; a page that no browser opens (here one the game refuses to open)
// says so and gives the player its address, for a while.
TEST_F(ConsentTest, APageThatDoesNotOpenSaysSoAndShowsItsAddress) {
    Load("Menu");
    Policy().ShowPolicyText();
    EXPECT_TRUE(Active("PrivacyPolicy/PolicyText"));
    EXPECT_FALSE(Active("PrivacyPolicy/Note"));
    Policy().OnButtonPartnerLink(2);
    ASSERT_TRUE(Active("PrivacyPolicy/Note"));
    EXPECT_EQ(At("PrivacyPolicy/Note")->GetComponent<ink::Text>()->GetText(),
              "No browser opened. The page is at http://example.test/p2");
    Run(PrivacyPolicy::BROWSER_NOTE_SECONDS + 0.1f);
    EXPECT_FALSE(Active("PrivacyPolicy/Note"));

    Policy().OnButtonPartnerLink(2);
    Policy().OnButtonLinks();  // this one opens
    EXPECT_FALSE(Active("PrivacyPolicy/Note"));
    Policy().OnButtonPartnerLink(2);
    Policy().ClosePolicyText();
    EXPECT_FALSE(Active("PrivacyPolicy/PolicyText"));
    EXPECT_FALSE(Active("PrivacyPolicy/Note"));
}
