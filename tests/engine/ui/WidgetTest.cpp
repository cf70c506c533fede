/*
 * Drives widgets through simulated touches, keys and axes, and checks their state as well as the
 * handler calls they make. Scenes come from inline text, input is queued and arrives at the next
 * frame, and results are read from the widget, from the published axes or from the list that the
 * Recorder on the Log entity keeps. The screen is 1280 x 720 and the canvas fits 1080 units to its
 * height, so a unit is two thirds of a pixel and a widget with no anchors or offset is centred at
 * (640, 360).
 */
#include "UITestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UIPainter.h"

namespace ink::test {
namespace {

using WidgetTest = UIFixture;

TEST_F(WidgetTest, AToggleFlipsOnATapAndReportsOnlyRealChanges) {
    ASSERT_TRUE(Load(R"([{"name": "T", "components": [{"type": "UIRect", "size": [200, 100]},
        {"type": "Toggle", "isOn": true,
         "onValueChanged": {"target": "@/Log", "handler": "Recorder.Set"}}]}])"))
        << LastError();
    auto* toggle = Widget<Toggle>("Canvas/T");
    Tap({640, 360});
    EXPECT_FALSE(toggle->IsOn());
    // Already off, so nothing is reported. The next line turns it on silently, which makes the
    // call after it a repeat too; only the tap and the Submit press leave an entry.
    toggle->SetIsOn(false);
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);
    PressButton("Submit");  // focused by the tap
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Set off", "Set off"}));
}

TEST_F(WidgetTest, ASliderFollowsTheFingerAndStepsWithTheKeysWhileFocused) {
    // 1000 canvas units wide: 666.7 pixels from x = 306.7 to 973.3.
    ASSERT_TRUE(Load(R"([{"name": "S", "components": [{"type": "UIRect", "size": [1000, 60]},
        {"type": "Slider", "value": 0,
         "onValueChanged": {"target": "@/Log", "handler": "Recorder.Level"}}]},
        {"name": "Bar", "components": [{"type": "UIRect", "size": [1000, 60], "offset": [0, -300]},
         {"type": "Slider", "interactable": false}]}])"))
        << LastError();
    auto* slider = Widget<Slider>("Canvas/S");
    // A quarter of the way along, at x = 473.3. Recorder writes the value in hundredths, hence
    // Level 25.
    Tap({306.67f + 0.25f * 666.67f, 360});
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-3f);
    Nudge("Horizontal", 1.0f);
    EXPECT_NEAR(slider->Value(), 0.35f, 1e-3f);
    // Bar lies below, so a downward nudge would move the focus there if it could take it. The
    // value of S must not change either, as the call list shows.
    Nudge("Vertical", -1.0f);
    EXPECT_EQ(ui->Focused(), slider) << "an unpressable bar takes no focus";
    // Bar's offset of -300 units puts its centre at y = 360 - 200 = 160. This is its middle, so a
    // tap that counted would set 0.5.
    Tap({640, 160});
    EXPECT_FLOAT_EQ(Widget<Slider>("Canvas/Bar")->Value(), 1.0f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Level 25", "Level 35"}));
}

TEST_F(WidgetTest, AnInputFieldEditsTypedTextWithinItsRules) {
    ASSERT_TRUE(Load(R"([{"name": "F", "components": [{"type": "UIRect", "size": [600, 120]},
        {"type": "InputField", "text": "4", "contentType": "IntegerNumber", "characterLimit": 4,
         "onValueChanged": {"target": "@/Log", "handler": "Recorder.Say"},
         "onEndEdit": {"target": "@/Log", "handler": "Recorder.Hit"}}]}])"))
        << LastError();
    auto* field = Widget<InputField>("Canvas/F");
    ui->TypeText("9");
    EXPECT_EQ(field->GetText(), "4") << "not editing yet";
    Tap({640, 360});
    ASSERT_TRUE(field->IsEditing());
    ui->TypeText("1x2");
    // Only the 3 still fits, so 412 becomes 4123. The call list shows one report per TypeText, not
    // one per character.
    ui->TypeText("345");
    EXPECT_EQ(field->GetText(), "4123") << "digits only, four at most";
    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "412");
    // The field spans x 440 to 840 and y 320 to 400, so this point is well outside it.
    Tap({100, 100});
    EXPECT_FALSE(field->IsEditing()) << "a touch elsewhere ends editing";
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Say 412", "Say 4123", "Say 412", "Hit"}));
}

TEST_F(WidgetTest, AScrollViewTakesADragFromAButtonInsideItAndStopsAtItsEnds) {
    // A 400-unit view over 1000 units of content holding a button at its top.
    ASSERT_TRUE(Load(R"([{"name": "View", "components": [{"type": "UIRect", "size": [600, 400]},
        {"type": "ScrollView", "content": "@/Canvas/View/Content:UIRect"}],
        "children": [{"name": "Content", "components": [{"type": "UIRect", "anchorMin": [0, 1],
            "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 1000]}],
          "children": [{"name": "Item", "components": [{"type": "UIRect", "anchorMin": [0.5, 1],
            "anchorMax": [0.5, 1], "pivot": [0.5, 1], "size": [400, 150]},
            {"type": "Button", "onClick": {"target": "@/Log", "handler": "Recorder.Hit"}}]}]}]}])"))
        << LastError();
    auto* content = Widget<UIRect>("Canvas/View/Content");
    const float top = content->Rect().max.y;
    // Item is 100 pixels tall, so the finger goes down on the button and then moves 100 pixels up,
    // taking the content with it.
    Tap({640, top - 40}, glm::vec2(640, top + 60));
    EXPECT_TRUE(Calls().empty()) << "a drag is not a press";
    EXPECT_NEAR(content->Rect().max.y, top + 100, 1.0f);
    // The content is 666.7 pixels tall in a view of 266.7, so it can travel 400. With 100 used up,
    // this drag of 1640 must stop after 300 more.
    Tap({640, 360}, glm::vec2(640, 2000));
    const ScreenRect view = Widget<UIRect>("Canvas/View")->Rect();
    EXPECT_NEAR(content->Rect().min.y, view.min.y, 1e-3f) << "stopped at the content's end";
    Tap({640, 360}, glm::vec2(640, -2000));
    EXPECT_NEAR(content->Rect().max.y, view.max.y, 1e-3f);
    EXPECT_TRUE(Calls().empty());
    // Outside the view the button is clipped away.
    content->SetOffset({0, 300});
    Tap({640, view.max.y + 20});
    EXPECT_TRUE(Calls().empty());
}

TEST_F(WidgetTest, TheOnScreenJoystickPublishesTheAxesOfTheTouchItTook) {
    ASSERT_TRUE(Load(R"([{"name": "Stick", "components": [{"type": "UIRect", "anchorMin": [0, 0],
        "anchorMax": [0, 0], "pivot": [0, 0], "size": [300, 300]}, {"type": "TouchJoystick",
        "deadZone": 0}]}])"))
        << LastError();
    // 200 x 200 pixels at the bottom-left corner: centre (100, 100), radius 100.
    source.next.TouchBegin(3, Normalized({100, 100}));
    world.Frame(FRAME);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    source.next.TouchMove(3, Normalized({150, 300}));  // half right, far up: clamped to the ring
    world.Frame(FRAME);
    // The offset (50, 200) is 206 long, past the radius of 100, so only its direction counts:
    // about (0.243, 0.970).
    const glm::vec2 expected = glm::normalize(glm::vec2(50, 200));
    EXPECT_NEAR(Input::GetAxis("Horizontal"), expected.x, 1e-3f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), expected.y, 1e-3f);
    source.next.TouchEnd(3);
    world.Frame(FRAME);
    world.Frame(FRAME);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);

    Widget<TouchJoystick>("Canvas/Stick")->SetEnabled(false);
    source.next.TouchBegin(1, Normalized({190, 100}));
    world.Frame(FRAME);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "a disabled joystick takes nothing";
}

TEST_F(WidgetTest, DrawingWithoutAGpuBuildsShapesAndAFullyFadedGroupDrawsNothing) {
    ASSERT_TRUE(Load(R"([{"name": "Box", "components": [{"type": "UIRect"}, {"type": "CanvasGroup"},
        {"type": "Panel", "cornerRadius": 10}, {"type": "Text", "text": "Hello", "bold": true},
        {"type": "Image", "shape": "Star"}, {"type": "Button"}]}])"))
        << LastError();
    ui->InitCpuDrawing();
    ASSERT_TRUE(ui->Painter());
    // The vertex count is that of the last drawn frame, so a frame has to run before each reading,
    // here and after the alpha changes.
    world.Frame(FRAME);
    EXPECT_GT(ui->Painter()->LastVertexCount(), 40);
    Widget<CanvasGroup>("Canvas/Box")->SetAlpha(0.0f);
    world.Frame(FRAME);
    EXPECT_EQ(ui->Painter()->LastVertexCount(), 0);
}

TEST_F(WidgetTest, AMissingPictureIsALoadErrorNamingTheFile) {
    Log::SetQuiet(true);
    // EXPECT rather than ASSERT, because a failed ASSERT would leave the test here with the log
    // still quiet for the tests after it.
    EXPECT_FALSE(Load(R"([{"name": "Map", "components": [{"type": "Image",
        "picture": "Pictures/Nowhere.png"}]}])"));
    Log::SetQuiet(false);
    const std::string error = LastError();
    EXPECT_NE(error.find("/picture"), std::string::npos) << error;
    EXPECT_NE(error.find("Nowhere.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace ink::test
