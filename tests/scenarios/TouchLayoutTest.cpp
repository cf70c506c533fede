#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/input/Input.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/menus/TouchLayoutEditor.h"
#include "game/model/PlayerOptions.h"
#include "game/model/TouchLayout.h"
#include "game/player/StickmanController.h"
#include "game/ui/TouchLayoutView.h"
#include "tests/scenarios/GameFixture.h"

namespace {

using Control = TouchLayout::Control;
constexpr const char* EDITOR = "Settings/TouchLayout/";
constexpr float SET_UP = 0.6f;

// The TOUCH LAYOUT screen and the match's HUD of the real game, worked by scripted touches.
class TouchLayoutTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Agree();
    }
    void Agree() {
        ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
        ink::Settings::Current().SetInt("OptionHowToPlaySeen", 1);
    }
    glm::vec2 Screen() {
        return {float(ink::Input::ScreenWidth()), float(ink::Input::ScreenHeight())};
    }
    glm::vec2 CentreOf(const std::string& path) { return ink::UIRect::RectOf(*Hud(path)).Centre(); }
    // A finger goes down at `from`, moves to `to` in steps and lifts there.
    void Drag(glm::vec2 from, glm::vec2 to, int finger = 5) {
        source.next.TouchBegin(finger, from / Screen());
        Frame();
        for (int step = 1; step <= 4; ++step) {
            source.next.TouchMove(finger, glm::mix(from, to, float(step) / 4.0f) / Screen());
            Frame();
        }
        source.next.TouchEnd(finger);
        Frame();
    }
};

// Dragged, resized and mirrored by touches; after a restart the stored layout is the same, and
// the match's HUD stands where the editor showed it.
TEST_F(TouchLayoutTest, DragResizeAndMirrorByTouchOutliveARestart) {
    ASSERT_TRUE(World().LoadSceneNow("Menu"));
    Run(0.5f);
    Tap("Screens/PanelMain/Settings");
    Tap("Settings/Card/TouchLayout");
    ASSERT_TRUE(IsShown(EDITOR));
    EXPECT_FALSE(TouchLayout::IsCustom());

    // Fire from the bottom right to the middle of the lower half.
    const glm::vec2 fire = CentreOf(std::string(EDITOR) + "Fire");
    const glm::vec2 target = Screen() * glm::vec2(0.55f, 0.3f);
    Drag(fire, target);
    ASSERT_TRUE(TouchLayout::IsCustom());
    TouchLayout::Placements layout = TouchLayout::Load();
    EXPECT_NEAR(layout[size_t(Control::Fire)].centre.x, 0.55f, 0.03f);
    EXPECT_NEAR(layout[size_t(Control::Fire)].centre.y, 0.3f, 0.03f);

    // The size slider's far end: the largest fire button.
    const ink::ScreenRect size =
        ink::UIRect::RectOf(*Hud(std::string(EDITOR) + "Toolbar/Size/Control"));
    Drag(size.Centre(), {size.max.x + 40.0f, size.Centre().y});
    EXPECT_FLOAT_EQ(TouchLayout::Load()[size_t(Control::Fire)].scale, TouchLayout::MAX_SCALE);

    Tap(std::string(EDITOR) + "Toolbar/Mirror");
    layout = TouchLayout::Load();
    EXPECT_GT(layout[size_t(Control::Stick)].centre.x, 0.5f) << "the stick changed sides";
    EXPECT_NEAR(layout[size_t(Control::Fire)].centre.x, 0.45f, 0.04f);

    Close();
    Open();
    const TouchLayout::Placements back = TouchLayout::Load();
    for (size_t i = 0; i < TouchLayout::COUNT; ++i) {
        EXPECT_FLOAT_EQ(back[i].centre.x, layout[i].centre.x)
            << TouchLayout::EntityName(Control(i));
        EXPECT_FLOAT_EQ(back[i].centre.y, layout[i].centre.y);
        EXPECT_FLOAT_EQ(back[i].scale, layout[i].scale);
    }
    ASSERT_TRUE(runtime->StartSurvival(0));
    Run(SET_UP);
    const glm::vec2 hudFire = CentreOf("InGame/Fire") / Screen();
    EXPECT_NEAR(hudFire.x, back[size_t(Control::Fire)].centre.x, 0.01f);
    EXPECT_NEAR(hudFire.y, back[size_t(Control::Fire)].centre.y, 0.01f);
}

// Without a touch screen: the focus reaches each control, Enter or A picks it up, the arrows or
// the d-pad move it a grid cell at a time (past a control in the way, never onto it), Enter, A
// or Esc puts it down, and SIZE and OPACITY set the control last focused.
TEST_F(TouchLayoutTest, TheEditorWorksByKeyboardAndGamepad) {
    using ink::GamepadButton;
    using ink::Key;
    auto key = [this](Key k) { Press({true, k, GamepadButton::A}); };
    auto pad = [this](GamepadButton b) { Press({false, Key::Unknown, b}); };
    ASSERT_TRUE(World().LoadSceneNow("Menu"));
    Run(0.5f);
    Tap("Screens/PanelMain/Settings");
    Tap("Settings/Card/TouchLayout");
    ASSERT_TRUE(IsShown(EDITOR));
    auto* editor = Hud(EDITOR)->GetComponent<TouchLayoutEditor>();
    const auto* view = Hud(EDITOR)->GetComponent<TouchLayoutView>();
    // It stands in for the match's whole screen: the settings card below must not show through.
    EXPECT_EQ(Hud(EDITOR)->GetComponent<ink::Panel>()->Color().a, 1.0f);
    const ink::UISystem& ui = runtime->UI();
    auto focusedName = [&] { return ui.Focused() ? ui.Focused()->GetEntity().Name() : ""; };
    // Tab walks the focus through the toolbar and the controls; the last control it passed.
    auto tabTo = [&](const std::string& name) {
        std::string passed;
        for (int i = 0; i < 30 && focusedName() != name; ++i) {
            PressKey(Key::Tab);
            if (dynamic_cast<const TouchLayoutHandle*>(ui.Focused())) {
                passed = focusedName();
            }
        }
        EXPECT_EQ(focusedName(), name);
        return passed;
    };
    const float cell = Screen().y / TouchLayout::GRID_CELLS;

    tabTo("Grenade");
    EXPECT_EQ(editor->Chosen(), Control::Grenade) << "the focus chooses";
    const glm::vec2 start = view->Boxes()[size_t(Control::Grenade)].Centre();
    key(Key::Return);
    ASSERT_TRUE(editor->Held());
    key(Key::Left);
    key(Key::Left);
    key(Key::Up);
    EXPECT_EQ(focusedName(), "Grenade") << "a held control keeps the focus";
    glm::vec2 now = view->Boxes()[size_t(Control::Grenade)].Centre();
    EXPECT_NEAR(now.x, start.x - 2.0f * cell, 0.6f * cell);
    EXPECT_NEAR(now.y, start.y + cell, 0.6f * cell);
    EXPECT_NEAR(TouchLayout::Load()[size_t(Control::Grenade)].centre.x, now.x / Screen().x, 1e-3f)
        << "stored at once";
    key(Key::Escape);
    EXPECT_FALSE(editor->Held());
    EXPECT_TRUE(IsShown(EDITOR)) << "Esc put the control down and left the screen open";
    now = view->Boxes()[size_t(Control::Grenade)].Centre();
    key(Key::Right);
    EXPECT_EQ(view->Boxes()[size_t(Control::Grenade)].Centre(), now) << "down, arrows steer focus";

    // The pad: A picks the focused control up, the d-pad moves it, B puts it down. TURN stands
    // below JUMP: moving down passes it to the first free spot beyond, and no further.
    tabTo("Jump");
    const glm::vec2 jump = view->Boxes()[size_t(Control::Jump)].Centre();
    pad(GamepadButton::A);
    ASSERT_TRUE(editor->Held());
    pad(GamepadButton::DPadLeft);
    EXPECT_NEAR(view->Boxes()[size_t(Control::Jump)].Centre().x, jump.x - cell, 0.6f * cell);
    for (int i = 0; i < 12; ++i) {
        pad(GamepadButton::DPadDown);
    }
    const TouchLayout::Boxes boxes = view->Boxes();
    EXPECT_LE(boxes[size_t(Control::Jump)].max.y, boxes[size_t(Control::Turn)].min.y);
    EXPECT_GE(boxes[size_t(Control::Jump)].min.y, 0.0f) << "still on the screen";
    for (size_t i = 0; i < TouchLayout::COUNT; ++i) {
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(boxes[i].Overlaps(boxes[j]))
                << TouchLayout::EntityName(Control(i)) << " on "
                << TouchLayout::EntityName(Control(j));
        }
    }
    pad(GamepadButton::B);
    EXPECT_FALSE(editor->Held());
    EXPECT_TRUE(IsShown(EDITOR));

    // SIZE and OPACITY by keys set the control chosen last.
    const std::string last = tabTo("Control");  // the first slider of the toolbar: SIZE
    ASSERT_EQ(ui.Focused()->GetEntity().Parent()->Name(), "Size");
    ASSERT_FALSE(last.empty());
    const Control chosen = editor->Chosen();
    EXPECT_EQ(TouchLayout::EntityName(chosen), last) << "the slider sets the control last focused";
    for (int i = 0; i < 30; ++i) {
        key(Key::Right);
    }
    EXPECT_FLOAT_EQ(TouchLayout::Load()[size_t(chosen)].scale, TouchLayout::MAX_SCALE);

    const TouchLayout::Placements made = TouchLayout::Load();
    Close();
    Open();
    const TouchLayout::Placements back = TouchLayout::Load();
    for (size_t i = 0; i < TouchLayout::COUNT; ++i) {
        EXPECT_FLOAT_EQ(back[i].centre.x, made[i].centre.x) << TouchLayout::EntityName(Control(i));
        EXPECT_FLOAT_EQ(back[i].centre.y, made[i].centre.y);
        EXPECT_FLOAT_EQ(back[i].scale, made[i].scale);
    }
}

// Left-handed: the stick on the right, fire on the left, dragging to turn on the right half.
// Walking, turning and firing work by touching where the controls now are.
TEST_F(TouchLayoutTest, AMatchPlaysByTouchOnAMirroredLayout) {
    TouchLayout::Save(TouchLayout::Mirrored(TouchLayout::Defaults()));
    ASSERT_TRUE(runtime->StartSurvival(0));
    Run(SET_UP);
    ink::Entity* player = World().Find("Player");
    ASSERT_TRUE(player && GameModel::Player);
    GameModel::ActiveWeapon = WeaponTypes::MachineGun;
    GameModel::Ammo = 1000.0f;
    GameModel::CollectWeaponInvoke(WeaponTypes::MachineGun);

    // Nothing of the HUD's own is covered: the mirrored pause button would sit on the
    // objectives.
    for (const char* control : {"Joystick", "Fire", "Grenade", "TurnAround", "Jump", "Pause"}) {
        const ink::ScreenRect c = ink::UIRect::RectOf(*Hud(std::string("InGame/") + control));
        for (const char* panel : {"HealthBar", "TimePanel", "KillsPanel", "ObjectivesPanel"}) {
            const ink::ScreenRect p = ink::UIRect::RectOf(*Hud(std::string("InGame/") + panel));
            const ink::ScreenRect both = c.Intersect(p);
            EXPECT_FALSE(both.min.x < both.max.x && both.min.y < both.max.y)
                << control << " covers " << panel;
        }
    }

    const glm::vec2 stick = CentreOf("InGame/Joystick");
    EXPECT_GT(stick.x, Screen().x * 0.5f);
    const glm::vec3 before = player->GetTransform().Position();
    source.next.TouchBegin(1, stick / Screen());
    Frame();
    source.next.TouchMove(1, (stick + glm::vec2(0.0f, 120.0f)) / Screen());
    Run(1.0f);
    source.next.TouchEnd(1);
    Frame();
    EXPECT_GT(glm::length(player->GetTransform().Position() - before), 1.0f) << "walked";

    const glm::vec3 facing = player->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec2 turnFrom = Screen() * glm::vec2(0.6f, 0.6f);
    Drag(turnFrom, turnFrom + glm::vec2(200.0f, 0.0f));
    const glm::vec3 now = player->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_LT(glm::dot(facing, now), std::cos(glm::radians(5.0f))) << "turned";

    const glm::vec2 jump = CentreOf("InGame/Jump");
    EXPECT_LT(jump.x, Screen().x * 0.5f);
    const float feet = player->GetTransform().Position().y;
    float highest = feet;
    source.next.TouchBegin(3, jump / Screen());
    Frame();
    source.next.TouchEnd(3);
    for (int i = 0; i < 20; ++i) {
        Frame();
        highest = std::max(highest, player->GetTransform().Position().y);
    }
    EXPECT_GT(highest, feet + 0.2f) << "jumped";

    const glm::vec2 fire = CentreOf("InGame/Fire");
    EXPECT_LT(fire.x, Screen().x * 0.5f);
    source.next.TouchBegin(2, fire / Screen());
    Frame();
    EXPECT_TRUE(GameModel::Player->IsShooting());
    source.next.TouchEnd(2);
    Frame();
    EXPECT_FALSE(GameModel::Player->IsShooting());
}

// FLOATING STICK: a thumb landing anywhere on the left third, away from the fixed stick, walks.
TEST_F(TouchLayoutTest, TheFloatingStickWalksWhereTheThumbLands) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "floating stick" : "fixed stick only");
        PlayerOptions::Set(PlayerOptions::Option::FloatingStick, on ? 1.0f : 0.0f);
        ASSERT_TRUE(runtime->StartSurvival(0));
        Run(SET_UP);
        ink::Entity* player = World().Find("Player");
        ASSERT_TRUE(player);
        const glm::vec3 before = player->GetTransform().Position();
        const glm::vec2 land(0.15f, 0.65f);
        source.next.TouchBegin(1, land);
        Frame();
        source.next.TouchMove(1, land + glm::vec2(0.0f, 0.12f));
        Run(1.0f);
        source.next.TouchEnd(1);
        Frame();
        EXPECT_EQ(glm::length(player->GetTransform().Position() - before) > 1.0f, on);
    }
}

// Hold to fire, or (TAP FIRE) a tap starts the machine gun and the next tap stops it.
TEST_F(TouchLayoutTest, TheFireButtonHoldsOrToggles) {
    struct Case {
        bool toggle;
        bool afterFirstRelease;
        bool afterSecondTap;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(c.toggle ? "tap to toggle" : "hold");
        PlayerOptions::Set(PlayerOptions::Option::TapToFire, c.toggle ? 1.0f : 0.0f);
        ASSERT_TRUE(runtime->StartSurvival(0));
        Run(SET_UP);
        GameModel::ActiveWeapon = WeaponTypes::MachineGun;
        GameModel::Ammo = 1000.0f;
        GameModel::CollectWeaponInvoke(WeaponTypes::MachineGun);
        Frame();
        const glm::vec2 fire = CentreOf("InGame/Fire") / Screen();
        source.next.TouchBegin(3, fire);
        Frame();
        EXPECT_TRUE(GameModel::Player->IsShooting());
        source.next.TouchEnd(3);
        Run(0.3f);
        EXPECT_EQ(GameModel::Player->IsShooting(), c.afterFirstRelease);
        source.next.TouchBegin(4, fire);
        Frame();
        source.next.TouchEnd(4);
        Frame();
        EXPECT_EQ(GameModel::Player->IsShooting(), c.afterSecondTap);
    }
}

}  // namespace
