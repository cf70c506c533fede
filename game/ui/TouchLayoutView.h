#pragma once

#include <array>
#include <initializer_list>
#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"
#include "game/model/TouchLayout.h"

namespace ink {
class Entity;
class TypeRegistry;
}  // namespace ink

// Puts the match's on-screen controls where the player's touch layout says (TouchLayout), on
// the entity whose children they are: the HUD, or the TOUCH LAYOUT screen's preview. Each frame
// it places them for the screen of that frame, so a change of shape or of button size is taken
// at once; with no layout stored they stand as the content put them. The children "HealthBar",
// "AmmoBar", "TimePanel", "KillsPanel", "ObjectivesPanel" and "Toolbar" (the editor's), while
// shown and with everything under them, are kept clear; the
// "TurnArea" (drag to turn) covers the half of the screen the stick is on.
class TouchLayoutView : public ink::Component {
public:
    // Shows `layout` instead of the stored one until cleared (the editor, while dragging).
    void Preview(const std::optional<TouchLayout::Placements>& layout) { _preview = layout; }
    // Where each control is now, in pixels.
    const TouchLayout::Boxes& Boxes() const { return _boxes; }
    // The control at a point on the screen, if any.
    std::optional<TouchLayout::Control> ControlAt(glm::vec2 point) const;
    // The controls' own sizes in pixels at scale 1, and the areas kept clear, on this screen.
    std::array<glm::vec2, TouchLayout::COUNT> BaseSizes() const;
    std::vector<TouchLayout::Box> Reserved() const;
    // The rectangles the named children cover while shown (the health and ammo bars' alone, for
    // what may stand over the HUD's other panels but never over those).
    std::vector<TouchLayout::Box> Covered(std::initializer_list<const char*> names) const;
    // The controls shown now, where they stand.
    std::vector<TouchLayout::Box> ShownControls() const;
    glm::vec2 Screen() const;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;

private:
    struct AsMade {
        ink::Entity* entity = nullptr;
        glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, offset{0.0f}, size{0.0f};
    };
    void Place();

    std::array<AsMade, TouchLayout::COUNT> _controls{};
    std::optional<TouchLayout::Placements> _preview;
    TouchLayout::Boxes _boxes{};
};
