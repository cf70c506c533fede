#include "game/model/TouchLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/prefs/Settings.h"

namespace {

// "touch.<Control>.x", ".y", ".scale", ".opacity"; "touch.custom" = 1 while one is stored.
constexpr const char* CUSTOM_KEY = "touch.custom";
constexpr const char* SNAP_KEY = "touch.snap";
constexpr std::array<std::string_view, TouchLayout::COUNT> NAMES = {"Joystick",   "Fire", "Grenade",
                                                                    "TurnAround", "Jump", "Pause"};

std::string Key(size_t control, const char* field) {
    return "touch." + std::string(NAMES[control]) + "." + field;
}

// Pushes `box` back onto the screen.
void Clamp(TouchLayout::Box& box, glm::vec2 screen) {
    glm::vec2 by(0.0f);
    for (int a = 0; a < 2; ++a) {
        if (box.min[a] < 0.0f) {
            by[a] = -box.min[a];
        } else if (box.max[a] > screen[a]) {
            by[a] = screen[a] - box.max[a];
        }
    }
    box.min += by;
    box.max += by;
}

}  // namespace

std::string_view TouchLayout::EntityName(Control control) {
    return NAMES[size_t(control)];
}

TouchLayout::Placements TouchLayout::Defaults() {
    // The HUD's centres on 1920 x 1080 (content/UI/Hud/InGame.json).
    const glm::vec2 reference(1920.0f, 1080.0f);
    Placements p;
    p[size_t(Control::Stick)].centre = glm::vec2(270.0f, 260.0f) / reference;
    p[size_t(Control::Fire)].centre = glm::vec2(1690.0f, 230.0f) / reference;
    p[size_t(Control::Grenade)].centre = glm::vec2(1690.0f, 505.0f) / reference;
    p[size_t(Control::Turn)].centre = glm::vec2(1422.0f, 268.0f) / reference;
    p[size_t(Control::Jump)].centre = glm::vec2(1442.0f, 478.0f) / reference;
    p[size_t(Control::Pause)].centre = glm::vec2(1814.0f, 988.0f) / reference;
    return p;
}

bool TouchLayout::IsCustom() {
    return ink::Settings::Current().GetInt(CUSTOM_KEY, 0) == 1;
}

TouchLayout::Placements TouchLayout::Load() {
    Placements p = Defaults();
    if (!IsCustom()) {
        return p;
    }
    const ink::Settings& store = ink::Settings::Current();
    // A control the stored layout does not name yet (one added since it was made) takes the
    // HUD's spot on the side the player's stick says.
    const bool mirrored = store.GetFloat(Key(size_t(Control::Stick), "x"), 0.0f) > 0.5f;
    for (size_t i = 0; i < COUNT; ++i) {
        if (mirrored && !store.HasKey(Key(i, "x"))) {
            p[i].centre.x = 1.0f - p[i].centre.x;
        }
        // A hand-edited or damaged value cannot put a control off the screen or out of range.
        auto read = [&](const char* field, float fallback, float lo, float hi) {
            const float v = store.GetFloat(Key(i, field), fallback);
            return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
        };
        p[i].centre.x = read("x", p[i].centre.x, 0.0f, 1.0f);
        p[i].centre.y = read("y", p[i].centre.y, 0.0f, 1.0f);
        p[i].scale = read("scale", 1.0f, MIN_SCALE, MAX_SCALE);
        p[i].opacity = read("opacity", 1.0f, MIN_OPACITY, MAX_OPACITY);
    }
    return p;
}

void TouchLayout::Save(const Placements& layout) {
    ink::SettingsBatch batch;
    batch.SetInt(CUSTOM_KEY, 1);
    for (size_t i = 0; i < COUNT; ++i) {
        batch.SetFloat(Key(i, "x"), std::clamp(layout[i].centre.x, 0.0f, 1.0f));
        batch.SetFloat(Key(i, "y"), std::clamp(layout[i].centre.y, 0.0f, 1.0f));
        batch.SetFloat(Key(i, "scale"), std::clamp(layout[i].scale, MIN_SCALE, MAX_SCALE));
        batch.SetFloat(Key(i, "opacity"), std::clamp(layout[i].opacity, MIN_OPACITY, MAX_OPACITY));
    }
    ink::Settings::Current().Apply(batch);
    Changed.Raise();
}

void TouchLayout::Reset() {
    ink::SettingsBatch batch;
    batch.Delete(CUSTOM_KEY);
    for (size_t i = 0; i < COUNT; ++i) {
        for (const char* field : {"x", "y", "scale", "opacity"}) {
            batch.Delete(Key(i, field));
        }
    }
    ink::Settings::Current().Apply(batch);
    Changed.Raise();
}

bool TouchLayout::LeftHanded() {
    return IsCustom() && Load()[size_t(Control::Stick)].centre.x > 0.5f;
}

bool TouchLayout::SnapOn() {
    return ink::Settings::Current().GetInt(SNAP_KEY, 1) == 1;
}

void TouchLayout::SetSnap(bool on) {
    ink::Settings::Current().SetInt(SNAP_KEY, on ? 1 : 0);
}

TouchLayout::Placements TouchLayout::Mirrored(const Placements& layout) {
    Placements p = layout;
    for (Placement& c : p) {
        c.centre.x = 1.0f - c.centre.x;
    }
    return p;
}

glm::vec2 TouchLayout::Snapped(glm::vec2 centre, glm::vec2 screen) {
    const float cell = screen.y / GRID_CELLS;
    const glm::vec2 pixels = glm::round(centre * screen / cell) * cell;
    return glm::clamp(pixels / screen, glm::vec2(0.0f), glm::vec2(1.0f));
}

TouchLayout::Boxes TouchLayout::Place(const Placements& layout,
                                      const std::array<glm::vec2, COUNT>& sizes, glm::vec2 screen,
                                      const std::vector<Box>& reserved) {
    // A layout whose controls cannot all find room on this screen (one large control in the
    // middle of a small one) falls back to the HUD's own spots, at the player's sizes, then at
    // its own sizes.
    Boxes boxes;
    if (TryPlace(layout, sizes, screen, reserved, boxes)) {
        return boxes;
    }
    Placements spots = Defaults();
    for (size_t i = 0; i < COUNT; ++i) {
        spots[i].scale = layout[i].scale;
    }
    if (TryPlace(spots, sizes, screen, reserved, boxes)) {
        return boxes;
    }
    TryPlace(Defaults(), sizes, screen, reserved, boxes);
    return boxes;
}

std::optional<TouchLayout::Box> TouchLayout::NearestFree(const Box& box,
                                                         const std::vector<Box>& taken,
                                                         glm::vec2 screen) {
    auto free = [&](const Box& b) {
        return std::none_of(taken.begin(), taken.end(),
                            [&](const Box& t) { return b.Overlaps(t); });
    };
    if (free(box)) {
        return box;
    }
    const glm::vec2 want = box.Centre();
    const glm::vec2 half = 0.5f * box.Size();
    const float step = screen.y / 48.0f;
    float best = INFINITY;
    std::optional<Box> chosen;
    for (float y = half.y; y <= screen.y - half.y; y += step) {
        for (float x = half.x; x <= screen.x - half.x; x += step) {
            const Box candidate{glm::vec2(x, y) - half, glm::vec2(x, y) + half};
            const float d = glm::dot(candidate.Centre() - want, candidate.Centre() - want);
            if (d < best && free(candidate)) {
                best = d;
                chosen = candidate;
            }
        }
    }
    return chosen;
}

bool TouchLayout::TryPlace(const Placements& layout, const std::array<glm::vec2, COUNT>& sizes,
                           glm::vec2 screen, const std::vector<Box>& reserved, Boxes& boxes) {
    bool placed = true;
    for (size_t i = 0; i < COUNT; ++i) {
        // Never larger than the screen allows (a tiny window): under half its height.
        const glm::vec2 size = glm::min(sizes[i] * layout[i].scale, glm::vec2(screen.y * 0.45f));
        const glm::vec2 centre = layout[i].centre * screen;
        boxes[i] = {centre - 0.5f * size, centre + 0.5f * size};
        Clamp(boxes[i], screen);
    }
    // One at a time, in order: a control whose spot is taken (by one placed before it or a
    // reserved area) goes to the nearest free spot on a fine grid, so the first ones keep their
    // places and the result is the same every frame.
    std::vector<Box> taken = reserved;
    for (Box& box : boxes) {
        if (const std::optional<Box> spot = NearestFree(box, taken, screen)) {
            box = *spot;
        } else {
            placed = false;
        }
        taken.push_back(box);
    }
    return placed;
}

TouchLayout::Placements TouchLayout::FromBoxes(const Placements& layout, const Boxes& boxes,
                                               glm::vec2 screen) {
    Placements p = layout;
    for (size_t i = 0; i < COUNT; ++i) {
        p[i].centre = boxes[i].Centre() / screen;
    }
    return p;
}
