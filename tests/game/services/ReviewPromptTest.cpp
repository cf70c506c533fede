#include "tests/game/services/ServicesFixture.h"

class ReviewPromptTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        AskForReviewUI::Today = [this] { return today; };
    }
    // A run of the app that shows the menu once and waits long enough for the prompt.
    bool RunShowsPrompt() {
        NewRun();
        Load("Review");
        Run(0.7f);
        return Active("Review/Window");
    }

    int today = 5;
};

TEST_F(ReviewPromptTest, FromTheThirdRunOnAndOnlyWithTheStartPolicyAccepted) {
    ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
    EXPECT_FALSE(RunShowsPrompt());
    EXPECT_EQ(Stored("LAUNCH_COUNTER"), 0);
    EXPECT_FALSE(RunShowsPrompt());
    EXPECT_EQ(Stored("LAUNCH_COUNTER"), 1);
    EXPECT_TRUE(RunShowsPrompt());
    EXPECT_EQ(Stored("DAY_SHOWN_REVIEW"), 5);

    ink::Settings::Current().SetInt("AGREED_START_POLICY", 0);
    today = 6;
    EXPECT_FALSE(RunShowsPrompt()) << "no consent, no prompt";
}

TEST_F(ReviewPromptTest, OnePromptADayByDayOfTheMonthAndOneLaunchCountedPerRun) {
    ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
    ink::Settings::Current().SetInt("LAUNCH_COUNTER", 1);
    ASSERT_TRUE(RunShowsPrompt());
    EXPECT_EQ(Stored("LAUNCH_COUNTER"), 2);

    // Back to the menu the same run and the same day: not again, and still one launch.
    for (int i = 0; i < 3; ++i) {
        Load("Empty");
        Load("Review");
        Run(0.7f);
        EXPECT_FALSE(Active("Review/Window"));
    }
    EXPECT_EQ(Stored("LAUNCH_COUNTER"), 2);

    struct Day {
        int shown, today;
        bool prompts;
    };
    for (const Day& d : {Day{5, 5, false}, Day{5, 6, true}, Day{31, 1, true}, Day{0, 1, true}}) {
        SCOPED_TRACE(testing::Message() << d.shown << " -> " << d.today);
        ink::Settings::Current().SetInt("DAY_SHOWN_REVIEW", d.shown);
        EXPECT_EQ(AskForReviewUI::MayShow(d.today), d.prompts);
    }
}

TEST_F(ReviewPromptTest, GoingToTheStorePageOpensItAndTheAskingGoesOnDayByDay) {
    ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
    ink::Settings::Current().SetInt("LAUNCH_COUNTER", 5);
    ASSERT_TRUE(RunShowsPrompt());
    world.FindObjectOfType<AskForReviewUI>()->OnButtonDoReview();
    EXPECT_EQ(ink::Application::LastOpenedURL(),
              "https://example.test/app/" + ink::Application::Identifier());
    EXPECT_FALSE(Active("Review/Window"));
    EXPECT_FALSE(RunShowsPrompt()) << "not twice on one day";

    // Having been to the page is not remembered: another day asks again, also on a store an
    // earlier build marked as reviewed.
    ink::Settings::Current().SetInt("DID_REVIEW", 1);
    ReopenStore();
    today = 9;
    EXPECT_TRUE(RunShowsPrompt());
    EXPECT_EQ(Stored("DAY_SHOWN_REVIEW"), 9);
    EXPECT_EQ(Stored("DID_REVIEW"), 1) << "the old key is left as it was";
}
