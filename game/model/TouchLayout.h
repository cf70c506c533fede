#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

// Where the player put the match's on-screen controls (the TOUCH LAYOUT screen), kept in the
// settings store in screen-relative units: each control's centre as a fraction of the screen's
// width and height (origin bottom-left), its size as a factor of the HUD's own and its opacity.
// The same layout therefore fits a 4:3 tablet and a 21:9 phone and any button size: Place turns
// it into pixels for one screen, keeping every control on the screen, off the others and off
// the areas the HUD reserves (the health and ammo bars). With no layout stored the HUD keeps
// its own placement.
class TouchLayout {
public:
    enum class Control { Stick, Fire, Grenade, Turn, Jump, Pause, Count };
    static constexpr size_t COUNT = size_t(Control::Count);
    static constexpr float MIN_SCALE = 0.6f;
    static constexpr float MAX_SCALE = 1.6f;
    static constexpr float MIN_OPACITY = 0.2f;
    static constexpr float MAX_OPACITY = 1.0f;
    // The snap grid: this many cells across the screen's height (and as wide cells across).
    static constexpr float GRID_CELLS = 24.0f;

    struct Placement {
        glm::vec2 centre{0.5f};  // fraction of the screen
        float scale = 1.0f;
        float opacity = 1.0f;
    };
    struct Box {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 Size() const { return max - min; }
        glm::vec2 Centre() const { return 0.5f * (min + max); }
        bool Overlaps(const Box& o) const {
            return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
        }
        bool Inside(const Box& o) const {
            return min.x >= o.min.x && min.y >= o.min.y && max.x <= o.max.x && max.y <= o.max.y;
        }
    };
    using Placements = std::array<Placement, COUNT>;
    using Boxes = std::array<Box, COUNT>;

    // The entity each control is in the HUD (content/UI/Hud/InGame.json) and the editor.
    static std::string_view EntityName(Control control);
    // The HUD's own placement on its 1920 x 1080 reference screen, as a layout.
    static Placements Defaults();

    // The stored layout, or none (the HUD keeps its own).
    static bool IsCustom();
    static Placements Load();
    static void Save(const Placements& layout);
    // Forgets the stored layout.
    static void Reset();
    // The stick stands on the right: dragging to turn moves to the right half of the screen.
    static bool LeftHanded();
    static bool SnapOn();
    static void SetSnap(bool on);
    // Left-handed: every control changes sides.
    static Placements Mirrored(const Placements& layout);
    // A centre moved onto the snap grid of a screen of `screen` pixels.
    static glm::vec2 Snapped(glm::vec2 centre, glm::vec2 screen);

    // Boxes in pixels for a screen: `sizes` are the controls' own sizes in pixels at scale 1
    // (the HUD's size times its canvas scale). Every box ends on the screen, off every other
    // and off every `reserved` box, as near to where the layout puts it as that allows.
    static Boxes Place(const Placements& layout, const std::array<glm::vec2, COUNT>& sizes,
                       glm::vec2 screen, const std::vector<Box>& reserved);
    // `box` if it meets none of `taken`, else the nearest box of its size on a fine grid of the
    // screen that meets none; empty when there is none.
    static std::optional<Box> NearestFree(const Box& box, const std::vector<Box>& taken,
                                          glm::vec2 screen);
    // The layout that Place's boxes stand for (what the editor stores after a drag).
    static Placements FromBoxes(const Placements& layout, const Boxes& boxes, glm::vec2 screen);

    inline static ink::Event<> Changed;

private:
    // False when some control found no free spot.
    static bool TryPlace(const Placements& layout, const std::array<glm::vec2, COUNT>& sizes,
                         glm::vec2 screen, const std::vector<Box>& reserved, Boxes& boxes);
};
