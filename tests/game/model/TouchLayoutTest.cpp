#include "game/model/TouchLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/Settings.h"

namespace {

using Control = TouchLayout::Control;

// The HUD's controls at scale 1 in canvas units, as content/UI/Hud/InGame.json sizes them.
constexpr float SIZES[TouchLayout::COUNT] = {360.0f, 300.0f, 190.0f, 156.0f, 156.0f, 124.0f};

// Over every screen shape and button size, and the layouts a player can make (crowded on one
// spot at the largest size, pressed into a corner, mirrored), no control leaves the screen,
// meets another or covers the health and ammo bars.
TEST(TouchLayout, NoControlLeavesTheScreenOrMeetsAnotherAtAnyShape) {
    const glm::vec2 shapes[] = {{1024, 768}, {1280, 720}, {1600, 720}, {2560, 1080}, {800, 480}};
    const float buttonSizes[] = {0.8f, 1.0f, 1.3f};
    TouchLayout::Placements crowded = TouchLayout::Defaults();
    for (auto& c : crowded) {
        c.centre = {0.5f, 0.5f};
        c.scale = TouchLayout::MAX_SCALE;
    }
    TouchLayout::Placements corner = TouchLayout::Defaults();
    for (auto& c : corner) {
        c.centre = {0.0f, 1.0f};  // under the health bar
    }
    const std::pair<const char*, TouchLayout::Placements> layouts[] = {
        {"the HUD's own", TouchLayout::Defaults()},
        {"mirrored", TouchLayout::Mirrored(TouchLayout::Defaults())},
        {"all on one spot, largest", crowded},
        {"all in the top-left corner", corner},
    };
    for (const glm::vec2& screen : shapes) {
        for (float buttonSize : buttonSizes) {
            // The HUD's canvas keeps 1080 units of height.
            const float unit = screen.y / 1080.0f * buttonSize;
            std::array<glm::vec2, TouchLayout::COUNT> sizes{};
            for (size_t i = 0; i < TouchLayout::COUNT; ++i) {
                sizes[i] = glm::vec2(SIZES[i] * unit);
            }
            // Health and ammo bars: 34..548 across, 30..160 down from the top.
            const std::vector<TouchLayout::Box> reserved = {
                {{34.0f * unit, screen.y - 160.0f * unit},
                 {548.0f * unit, screen.y - 30.0f * unit}}};
            const TouchLayout::Box whole{{0.0f, 0.0f}, screen};
            for (const auto& [what, layout] : layouts) {
                SCOPED_TRACE(std::string(what) + " on " + std::to_string(int(screen.x)) + "x" +
                             std::to_string(int(screen.y)) + " at button size " +
                             std::to_string(buttonSize));
                const TouchLayout::Boxes boxes =
                    TouchLayout::Place(layout, sizes, screen, reserved);
                for (size_t i = 0; i < TouchLayout::COUNT; ++i) {
                    EXPECT_TRUE(boxes[i].Inside(whole)) << TouchLayout::EntityName(Control(i));
                    EXPECT_FALSE(boxes[i].Overlaps(reserved[0]))
                        << TouchLayout::EntityName(Control(i));
                    for (size_t j = 0; j < i; ++j) {
                        EXPECT_FALSE(boxes[i].Overlaps(boxes[j]))
                            << TouchLayout::EntityName(Control(i)) << " and "
                            << TouchLayout::EntityName(Control(j));
                    }
                }
            }
        }
    }
}

// Kept in screen fractions: the same layout read back gives the same places on another shape,
// a mirrored one swaps sides, and a store edited by hand cannot push values out of range.
TEST(TouchLayout, KeptInScreenFractionsAndReadBackInRange) {
    ink::Settings::SetCurrent(ink::Settings::InMemory());
    EXPECT_FALSE(TouchLayout::IsCustom());
    TouchLayout::Placements layout = TouchLayout::Mirrored(TouchLayout::Defaults());
    layout[size_t(Control::Fire)].scale = 1.4f;
    layout[size_t(Control::Fire)].opacity = 0.5f;
    TouchLayout::Save(layout);
    ASSERT_TRUE(TouchLayout::IsCustom());
    const TouchLayout::Placements back = TouchLayout::Load();
    for (size_t i = 0; i < TouchLayout::COUNT; ++i) {
        EXPECT_FLOAT_EQ(back[i].centre.x, 1.0f - TouchLayout::Defaults()[i].centre.x);
        EXPECT_FLOAT_EQ(back[i].centre.y, TouchLayout::Defaults()[i].centre.y);
    }
    EXPECT_FLOAT_EQ(back[size_t(Control::Fire)].scale, 1.4f);
    EXPECT_FLOAT_EQ(back[size_t(Control::Fire)].opacity, 0.5f);

    ink::Settings::Current().SetFloat("touch.Fire.scale", 9.0f);
    ink::Settings::Current().SetFloat("touch.Fire.opacity", 0.0f);
    ink::Settings::Current().SetFloat("touch.Fire.x", -3.0f);
    const TouchLayout::Placements clamped = TouchLayout::Load();
    EXPECT_FLOAT_EQ(clamped[size_t(Control::Fire)].scale, TouchLayout::MAX_SCALE);
    EXPECT_FLOAT_EQ(clamped[size_t(Control::Fire)].opacity, TouchLayout::MIN_OPACITY);
    EXPECT_FLOAT_EQ(clamped[size_t(Control::Fire)].centre.x, 0.0f);

    TouchLayout::Reset();
    EXPECT_FALSE(TouchLayout::IsCustom());
    ink::Settings::SetCurrent(nullptr);
}

// A layout stored before the HUD had a JUMP button: the button joins it on the thumb's side.
TEST(TouchLayout, AControlTheStoredLayoutLacksTakesTheHudsSpotOnItsSide) {
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "left-handed" : "right-handed");
        ink::Settings::SetCurrent(ink::Settings::InMemory());
        const TouchLayout::Placements made =
            mirrored ? TouchLayout::Mirrored(TouchLayout::Defaults()) : TouchLayout::Defaults();
        TouchLayout::Save(made);
        for (const char* field : {"x", "y", "scale", "opacity"}) {
            ink::Settings::Current().DeleteKey(std::string("touch.Jump.") + field);
        }
        const TouchLayout::Placement jump = TouchLayout::Load()[size_t(Control::Jump)];
        EXPECT_FLOAT_EQ(jump.centre.x, made[size_t(Control::Jump)].centre.x);
        EXPECT_FLOAT_EQ(jump.centre.y, made[size_t(Control::Jump)].centre.y);
        EXPECT_FLOAT_EQ(jump.scale, 1.0f);
        ink::Settings::SetCurrent(nullptr);
    }
}

}  // namespace
