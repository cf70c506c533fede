/*
 * Checks how buttons turn touches into handler calls. Tests load widgets from JSON, send touches
 * in screen pixels, either with Tap or step by step through source.next and world.Frame, and read
 * what the Recorder on the Log entity wrote down. Covered are where a touch counts, which of
 * several overlapping buttons gets it, how handlers are bound at load, and what happens to a touch
 * when its button is hidden.
 */
#include <functional>
#include "UITestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace ink::test {
namespace {

using ButtonTest = UIFixture;

// A 300 x 200 button in the middle of the screen: 200 x 133 pixels at 1280 x 720.
const char* CENTRE_BUTTON = R"([{"name": "Play", "components": [
    {"type": "UIRect", "size": [300, 200]},
    {"type": "Button", "interactable": %s, "onClick": {"target": "@/Log", "handler": "Recorder.Hit"}}]}])";

// The %s takes a bare true or false, so the value stays a JSON boolean. The finished text must fit
// in 512 bytes, as snprintf would cut off the rest, and any other percent sign in the template
// would have to be doubled.
std::string CentreButton(bool interactable) {
    char text[512];
    std::snprintf(text, sizeof(text), CENTRE_BUTTON, interactable ? "true" : "false");
    return text;
}

// One touch from down to up, both in screen pixels, and how many handler calls it must cause.
struct TapCase {
    const char* what;
    bool interactable;
    glm::vec2 down;
    glm::vec2 up;
    size_t calls;
};

TEST_F(ButtonTest, ATapRunsTheHandlerOnceOnlyWhenItStartsAndEndsInsideAPressableButton) {
    // The button spans about x 540 to 740 and y 293 to 427, so (735, 420) is just inside its
    // corner and x = 900 is well outside.
    const TapCase cases[] = {
        {"inside", true, {640, 360}, {640, 360}, 1},
        {"near the edge", true, {735, 420}, {735, 420}, 1},
        {"outside", true, {900, 360}, {900, 360}, 0},
        {"not pressable", false, {640, 360}, {640, 360}, 0},
        {"dragged off before release", true, {640, 360}, {900, 600}, 0},
        {"started outside, released inside", true, {900, 360}, {640, 360}, 0},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading anew for each case also starts the recorded calls from none, so the counts do
        // not add up across cases.
        ASSERT_TRUE(Load(CentreButton(c.interactable))) << LastError();
        Tap(c.down, c.up == c.down ? std::nullopt : std::optional<glm::vec2>(c.up));
        EXPECT_EQ(Calls().size(), c.calls);
    }
}

TEST_F(ButtonTest, ItLooksPressedOnlyWhileTheTouchIsHeldInside) {
    ASSERT_TRUE(Load(CentreButton(true)));
    auto* button = Widget<Button>("Canvas/Play");
    // Input put on source.next is taken up by the next world.Frame, so each step needs a frame
    // before its effect can be read.
    source.next.TouchBegin(0, Normalized({640, 360}));
    world.Frame(FRAME);
    EXPECT_TRUE(button->IsPressed());
    source.next.TouchMove(0, Normalized({1000, 360}));
    world.Frame(FRAME);
    EXPECT_FALSE(button->IsPressed());
    source.next.TouchMove(0, Normalized({650, 360}));
    world.Frame(FRAME);
    EXPECT_TRUE(button->IsPressed());
    // Sliding off and back does not spoil the tap: the touch ends inside, at x = 650, so the
    // handler runs once.
    source.next.TouchEnd(0);
    world.Frame(FRAME);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(Calls(), std::vector<std::string>{"Hit"});
}

TEST_F(ButtonTest, HandlersGetTheirArgumentsInOrderAndCodeListenersRunToo) {
    ASSERT_TRUE(Load(R"([{"name": "B", "components": [{"type": "UIRect"},
        {"type": "Button", "onClick": [
            {"target": "@/Log", "handler": "Recorder.Pick", "argument": 3},
            {"target": "@/Log", "handler": "Recorder.Say", "argument": "Level7"},
            {"target": "@/Log", "handler": "Recorder.Hit"}]}]}])"))
        << LastError();
    struct Listener {
        int clicks = 0;
        void Clicked() { ++clicks; }
    } listener;
    // The listener joins the same click event that the three handlers from the scene answer to,
    // and one tap must reach them all.
    Widget<Button>("Canvas/B")->OnClick().Subscribe(&listener, &Listener::Clicked);
    Tap({640, 360});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Pick 3", "Say Level7", "Hit"}));
    EXPECT_EQ(listener.clicks, 1);
}

TEST_F(ButtonTest, AHandlerWithoutATargetCallsItsOwnEntity) {
    ASSERT_TRUE(Load(R"([{"name": "B", "components": [{"type": "UIRect"}, {"type": "Recorder"},
        {"type": "Button", "onClick": "Recorder.Hit"}]}])"))
        << LastError();
    Tap({640, 360});
    // Read from the Recorder beside the button, since the short string form names no target; the
    // other tests aim at Log and read Calls.
    EXPECT_EQ(Widget<Recorder>("Canvas/B")->calls, std::vector<std::string>{"Hit"});
}

TEST_F(ButtonTest, BrokenHandlersAreLoadErrorsNamingTheField) {
    // In turn: an unknown component type, an unknown method, a name without its dot, an argument
    // of the wrong type and a target that does not exist. All of them must show up at load, not at
    // the first click.
    const std::pair<const char*, const char*> cases[] = {
        {R"("onClick": "Nobody.Hit")", "unknown component type \"Nobody\""},
        {R"("onClick": "Recorder.Jump")", "no method \"Jump\""},
        {R"("onClick": "RecorderHit")", "Component.Method"},
        {R"("onClick": {"target": "@/Log", "handler": "Recorder.Pick", "argument": "x"})",
         "takes a whole number"},
        {R"("onClick": {"target": "@/Nowhere", "handler": "Recorder.Hit"})", "names no entity"},
    };
    // Expected failures are kept out of the log; the checks in the loop are EXPECTs so that
    // logging is always switched back on.
    Log::SetQuiet(true);
    for (const auto& [field, message] : cases) {
        EXPECT_FALSE(Load(std::string(R"([{"name": "B", "components": [{"type": "Button", )") +
                          field + "}]}]"))
            << field;
        const std::string error = LastError();
        EXPECT_NE(error.find("onClick"), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << field << ": " << error;
    }
    Log::SetQuiet(false);
}

TEST_F(ButtonTest, ASmallButtonStillTakesAFingerSizedTouch) {
    // 12 x 12 canvas units are 8 pixels; the target grows to 7% of 720 = 50.4 pixels.
    ASSERT_TRUE(Load(R"([{"name": "Tiny", "components": [{"type": "UIRect", "size": [12, 12]},
        {"type": "Button", "onClick": {"target": "@/Log", "handler": "Recorder.Hit"}}]}])"));
    // 24 pixels off on both axes is within half the target, 25.2, though the drawn button ends 4
    // pixels from its centre.
    Tap({640 + 24, 360 - 24});
    EXPECT_EQ(Calls().size(), 1u);
    // 30 is more than 25.2, so the count stays at 1.
    Tap({640 + 30, 360});
    EXPECT_EQ(Calls().size(), 1u) << "past the finger-sized area";
}

TEST_F(ButtonTest, TheTopmostButtonTakesTheTouchAndGroupsCanBlockOrLetThrough) {
    // Both buttons cover the same area; Over comes later in the list and so lies on top.
    const std::string widgets = R"([
        {"name": "Under", "components": [{"type": "UIRect", "size": [400, 400]},
            {"type": "Button", "onClick": {"target": "@/Log", "handler": "Recorder.Pick", "argument": 1}}]},
        {"name": "Over", "components": [{"type": "UIRect", "size": [400, 400]},
            {"type": "CanvasGroup"},
            {"type": "Button", "onClick": {"target": "@/Log", "handler": "Recorder.Pick", "argument": 2}}]}])";
    ASSERT_TRUE(Load(widgets));
    Tap({640, 360});
    EXPECT_EQ(Calls(), std::vector<std::string>{"Pick 2"});

    auto* group = Widget<CanvasGroup>("Canvas/Over");
    group->SetInteractable(false);
    Tap({640, 360});
    EXPECT_EQ(Calls().back(), "Pick 1") << "an unpressable group lets the touch reach below";

    // Made pressable again first, so that the next tap tests the raycast switch alone.
    group->SetInteractable(true);
    group->SetBlocksRaycasts(false);
    Tap({640, 360});
    EXPECT_EQ(Calls().back(), "Pick 1");
    // Three taps, three calls: the last "Pick 1" could otherwise be the one left from the second
    // tap.
    EXPECT_EQ(Calls().size(), 3u);
}

TEST_F(ButtonTest, ACanvasTakesTouchesExactlyWhileItIsLive) {
    const std::string under =
        R"([{"name": "Under", "components": [{"type": "UIRect", "size": [400, 400]},
        {"type": "Button", "onClick": {"target": "@/Log", "handler": "Recorder.Pick", "argument": 1}}]}])";
    // Over sits on a canvas of its own with sortOrder 1 and covers Under, which the first step
    // confirms.
    const std::string top = R"({"name": "Top", "components": [{"type": "Canvas", "sortOrder": 1}],
        "children": [{"name": "Over", "components": [{"type": "UIRect", "size": [400, 400]},
            {"type": "Button", "onClick": {"target": "@/Log", "handler": "Recorder.Pick", "argument": 2}}]}]})";
    ASSERT_TRUE(Load(under, top)) << LastError();
    Entity* topCanvas = world.Find("Top");
    auto* canvas = topCanvas->GetComponent<Canvas>();
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    // The steps share one scene and build on each other: each switch off is followed by its switch
    // on, and the destruction has to come last because the pointers are of no use after it.
    const Step steps[] = {
        {"both live", [] {}, "Pick 2"},
        {"canvas disabled", [&] { canvas->SetEnabled(false); }, "Pick 1"},
        {"canvas enabled", [&] { canvas->SetEnabled(true); }, "Pick 2"},
        {"entity inactive", [&] { topCanvas->SetActive(false); }, "Pick 1"},
        {"entity active", [&] { topCanvas->SetActive(true); }, "Pick 2"},
        {"canvas destroyed",
         [&] {
             world.Destroy(topCanvas);
             // A frame lets the destruction take effect before the tap.
             world.Frame(FRAME);
         },
         "Pick 1"},
    };
    for (const Step& step : steps) {
        step.change();
        Tap({640, 360});
        EXPECT_EQ(Calls().back(), step.expected) << step.what;
    }
}

TEST_F(ButtonTest, AButtonHiddenWhileHeldIsNotPressedOnRelease) {
    ASSERT_TRUE(Load(CentreButton(true)));
    source.next.TouchBegin(0, Normalized({640, 360}));
    world.Frame(FRAME);
    Entity* play = world.Find("Canvas/Play");
    play->SetActive(false);
    // This frame lets the UI see the button hidden while the touch is still down. Showing it again
    // must not revive the press, even though the touch ends where it began.
    world.Frame(FRAME);
    play->SetActive(true);
    source.next.TouchEnd(0);
    world.Frame(FRAME);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ButtonTest, AHoldControlHearsTheTouchGoDownAndLetGoWhereverItEnds) {
    // Argument 1 marks the touch going down and 0 its letting go, so the recorded calls read as a
    // sequence of both.
    ASSERT_TRUE(Load(R"([{"name": "Hold", "components": [{"type": "UIRect", "size": [300, 200]},
        {"type": "Button",
         "onPointerDown": {"target": "@/Log", "handler": "Recorder.Pick", "argument": 1},
         "onPointerUp": {"target": "@/Log", "handler": "Recorder.Pick", "argument": 0}}]}])"))
        << LastError();
    source.next.TouchBegin(0, Normalized({640, 360}));
    world.Frame(FRAME);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Pick 1"}) << "down at once, before any release";
    // Far outside the button. A click would be lost here, but the pointer-up handler must still
    // run.
    source.next.TouchMove(0, Normalized({1200, 100}));
    world.Frame(FRAME);
    source.next.TouchEnd(0);
    world.Frame(FRAME);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Pick 1", "Pick 0"})) << "released off it";

    source.next.TouchBegin(0, Normalized({640, 360}));
    world.Frame(FRAME);
    // No TouchEnd is sent in this second hold: hiding the button alone has to run the pointer-up
    // handler, or the control would stay held.
    world.Find("Canvas/Hold")->SetActive(false);
    world.Frame(FRAME);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Pick 1", "Pick 0", "Pick 1", "Pick 0"}))
        << "hidden while held lets go";
}

}  // namespace
}  // namespace ink::test
