/*
 * Checks how the keyboard and stick focus moves between buttons, and when it is shown, held back
 * or lost. The fixture loads a cross of four buttons whose handlers record 1 to 4, and the tests
 * send moves, Tab, Submit and taps, then read the focused entity's name and the recorded calls.
 * Modal panels, a live joystick and a scrolling list each change where the focus may go.
 */
#include "UITestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace ink::test {
namespace {

// Four buttons:   Left  Centre  Right
//                       Below
const char* GRID = R"([
    {"name": "Left", "components": [{"type": "UIRect", "size": [200, 150], "offset": [-400, 0]},
        {"type": "Button", "onClick": {"target": "@/Log", "handler": "Recorder.Pick", "argument": 1}}]},
    {"name": "Centre", "components": [{"type": "UIRect", "size": [200, 150]},
        {"type": "Button", "onClick": {"target": "@/Log", "handler": "Recorder.Pick", "argument": 2}}]},
    {"name": "Right", "components": [{"type": "UIRect", "size": [200, 150], "offset": [400, 0]},
        {"type": "Button", "onClick": {"target": "@/Log", "handler": "Recorder.Pick", "argument": 3}}]},
    {"name": "Below", "components": [{"type": "UIRect", "size": [200, 150], "offset": [0, -300]},
        {"type": "Button", "onClick": {"target": "@/Log", "handler": "Recorder.Pick", "argument": 4}}]}])";

class FocusTest : public UIFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, because Load relies on what it sets up.
        UIFixture::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a missing
        // grid.
        ASSERT_TRUE(Load(GRID)) << LastError();
    }
    // Gives "none" when nothing is focused, so the tests can compare plain names without checking
    // for null.
    std::string FocusedName() const {
        const Selectable* f = ui->Focused();
        return f ? f->GetEntity().Name() : "none";
    }
};

TEST_F(FocusTest, MovesGoToTheNearestButtonThatWayAndSubmitPressesIt) {
    EXPECT_EQ(FocusedName(), "none");
    Nudge("Horizontal", 1.0f);
    EXPECT_EQ(FocusedName(), "Left") << "the first move focuses the first button";
    EXPECT_TRUE(ui->FocusVisible());
    // Each move starts where the one before ended. The walk finishes on Left, which is why Submit
    // then records "Pick 1".
    const std::pair<std::pair<const char*, float>, const char*> moves[] = {
        {{"Horizontal", 1.0f}, "Centre"}, {{"Horizontal", 1.0f}, "Right"},
        {{"Horizontal", 1.0f}, "Right"},  // nothing further right
        {{"Vertical", -1.0f}, "Below"},   {{"Vertical", 1.0f}, "Centre"},
        {{"Horizontal", -1.0f}, "Left"},
    };
    for (const auto& [move, expected] : moves) {
        Nudge(move.first, move.second);
        EXPECT_EQ(FocusedName(), expected) << move.first << " " << move.second;
    }
    PressButton("Submit");
    EXPECT_EQ(Calls(), std::vector<std::string>{"Pick 1"});
}

// A dialog over the grid: taps on the buttons below and moves of the focus stay out of them.
TEST_F(FocusTest, AModalPanelKeepsTouchesAndTheFocusToItselfUntilItCloses) {
    const std::string grid(GRID);
    // The last bracket of the grid closes its list; it is cut off so that the dialog can be added
    // as the last entry, over the other buttons. The anchors from 0 to 1 stretch it across the
    // whole canvas.
    ASSERT_TRUE(Load(grid.substr(0, grid.rfind(']')) + R"(,
        {"name": "Dialog", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1]},
            {"type": "Panel", "modal": true, "firstSelected": "@/Canvas/Dialog/Ok:Button"}],
         "children": [{"name": "Ok", "components": [{"type": "UIRect", "size": [200, 150], "offset": [0, 300]},
            {"type": "Button", "onClick": {"target": "@/Log", "handler": "Recorder.Pick", "argument": 9}}]}]}])"))
        << LastError();
    EXPECT_EQ(FocusedName(), "Ok") << "shown with the scene, it focuses its first button";
    const glm::vec2 centre = 0.5f * screen;
    Tap(centre);  // on the Centre button, under the dialog
    EXPECT_TRUE(Calls().empty());
    // Ok sits 300 units above the middle, so moves left and down head for grid buttons and would
    // reach them if the panel did not hold the focus.
    for (const char* axis : {"Horizontal", "Vertical"}) {
        Nudge(axis, -1.0f);
        EXPECT_EQ(FocusedName(), "Ok") << axis;
    }
    PressButton("Submit");
    EXPECT_EQ(Calls(), std::vector<std::string>{"Pick 9"});

    // The same tap as before now gets through to Centre, with no other change than the dialog
    // being hidden.
    world.Find("Canvas/Dialog")->SetActive(false);
    Tap(centre);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Pick 9", "Pick 2"}));
}

TEST_F(FocusTest, TabStepsThroughInOrderAndShiftTabBack) {
    Press(Key::Tab);
    EXPECT_EQ(FocusedName(), "Left");
    Press(Key::Tab);
    Press(Key::Tab);
    EXPECT_EQ(FocusedName(), "Right");
    // Shift goes down and is not let go, so it is still held when Tab arrives.
    source.next.KeyDown(Key::LeftShift);
    Press(Key::Tab);
    EXPECT_EQ(FocusedName(), "Centre");
}

TEST_F(FocusTest, AHeldMoveRepeatsAfterADelay) {
    Nudge("Horizontal", 1.0f);  // Left
    // Set once and left at 1, this counts as a held move: it steps at once, then waits.
    source.next.SetAxis("Horizontal", 1.0f);
    world.Frame(FRAME);
    EXPECT_EQ(FocusedName(), "Centre");
    for (int i = 0; i < 20; ++i) {  // a third of a second: before the repeat
        world.Frame(FRAME);
    }
    EXPECT_EQ(FocusedName(), "Centre");
    // Ten more frames bring the hold to about half a second, past the delay. Nothing lies beyond
    // Right, so further repeats would not show.
    for (int i = 0; i < 10; ++i) {
        world.Frame(FRAME);
    }
    EXPECT_EQ(FocusedName(), "Right");
}

TEST_F(FocusTest, AComponentCanGiveTheFocusAndATouchHidesTheRing) {
    Widget<Button>("Canvas/Below")->Focus();
    EXPECT_EQ(FocusedName(), "Below");
    EXPECT_TRUE(ui->FocusVisible());
    Tap({640, 360});
    EXPECT_EQ(FocusedName(), "Centre") << "the touched button has the focus";
    EXPECT_FALSE(ui->FocusVisible());
    // The tap already pressed Centre once, so Submit on the same button gives the second "Pick 2",
    // and it brings the ring back.
    PressButton("Submit");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Pick 2", "Pick 2"}));
    EXPECT_TRUE(ui->FocusVisible());
}

TEST_F(FocusTest, HiddenAndUnpressableButtonsAreSkippedAndLoseTheFocus) {
    Widget<Button>("Canvas/Centre")->SetInteractable(false);
    // The first move only gives Left the focus; the second has to pass over Centre.
    Nudge("Horizontal", 1.0f);
    Nudge("Horizontal", 1.0f);
    EXPECT_EQ(FocusedName(), "Right") << "the unpressable button in between is skipped";
    world.Find("Canvas/Right")->SetActive(false);
    // The focus is dropped when a frame finds its button hidden; it does not jump to a neighbour.
    world.Frame(FRAME);
    EXPECT_EQ(FocusedName(), "none");
    PressButton("Submit");
    EXPECT_TRUE(Calls().empty()) << "the first Submit only focuses";
    EXPECT_EQ(FocusedName(), "Left");
}

TEST_F(FocusTest, WhileAnOnScreenJoystickIsLiveTheStickSteersAndTabStillMoves) {
    // Position 1 is right behind the opening bracket, so the joystick becomes the first entry and
    // brings its own trailing comma.
    ASSERT_TRUE(Load(std::string(GRID).insert(1, R"({"name": "Stick", "components": [
        {"type": "UIRect", "size": [300, 300], "anchorMin": [0, 0], "anchorMax": [0, 0]},
        {"type": "TouchJoystick"}]}, )")))
        << LastError();
    // The axis now belongs to the joystick, so this must not focus anything, while the Tab key
    // below still does.
    Nudge("Horizontal", 1.0f);
    EXPECT_EQ(FocusedName(), "none");
    Press(Key::Tab);
    EXPECT_EQ(FocusedName(), "Left");
}

TEST_F(FocusTest, TheFocusReachesButtonsScrolledOutOfTheirListAndScrollsThemIn) {
    // A 400-unit view over four 250-unit rows: the last two start below the view.
    std::string rows;
    // Row tops lie 0, 250, 500 and 750 units below the top of the content, and each row is 200
    // high. Row3 therefore ends at 950 of the content's 1000.
    for (int i = 0; i < 4; ++i) {
        rows +=
            std::string(i ? "," : "") + R"({"name": "Row)" + std::to_string(i) +
            R"(", "components": [{"type": "UIRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
            "pivot": [0.5, 1], "size": [400, 200], "offset": [0, )" +
            std::to_string(-250 * i) + R"(]}, {"type": "Button"}]})";
    }
    ASSERT_TRUE(Load(R"([{"name": "View", "components": [{"type": "UIRect", "size": [600, 400]},
        {"type": "ScrollView", "content": "@/Canvas/View/Content:UIRect"}],
        "children": [{"name": "Content", "components": [{"type": "UIRect", "anchorMin": [0, 1],
            "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 1000]}], "children": [)" +
                     rows + "]}]}]"))
        << LastError();
    // Taken once, since scrolling moves the content and not the view.
    const ScreenRect view = Widget<UIRect>("Canvas/View")->Rect();
    // This order scrolls to the far end, back to the start and then part of the way.
    for (const char* row : {"Row3", "Row0", "Row2"}) {
        SCOPED_TRACE(row);
        Widget<Button>(std::string("Canvas/View/Content/") + row)->Focus();
        // Read before any frame runs, so Focus itself must have scrolled the row in. The small
        // slack below allows for rounding.
        const ScreenRect shown = Widget<UIRect>(std::string("Canvas/View/Content/") + row)->Rect();
        EXPECT_GE(shown.min.y, view.min.y - 1e-3f);
        EXPECT_LE(shown.max.y, view.max.y + 1e-3f);
        world.Frame(FRAME);
        EXPECT_EQ(FocusedName(), row);
    }
    // Row2 had the focus last, so the next in order is Row3, which must be scrolled in by Tab just
    // as it is by Focus.
    Press(Key::Tab);
    EXPECT_EQ(FocusedName(), "Row3") << "Tab goes on to the row below the view";
    EXPECT_LE(Widget<UIRect>("Canvas/View/Content/Row3")->Rect().max.y, view.max.y + 1e-3f);
}

}  // namespace
}  // namespace ink::test
