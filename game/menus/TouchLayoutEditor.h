#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/model/TouchLayout.h"

namespace ink {
class Entity;
class Slider;
class Text;
class Toggle;
class TypeRegistry;
}  // namespace ink
class TouchLayoutView;

// The TOUCH LAYOUT screen (template "UI/TouchLayoutPanel", opened from the settings, in the
// menu and on a match's pause panel): the match's controls stand in where the player's layout
// puts them. Drag one to move it (it lands on the grid with SNAP on, and never on another, off
// the screen or on the health and ammo bars); SIZE and OPACITY set the one last touched;
// MIRROR swaps every control's side for left-handed play; RESET goes back to the HUD's own.
// Every change is stored at once. Content fields: `_view`, `_toolbar`, `_selected`, `_size`,
// `_opacity`, `_snap`.
class TouchLayoutEditor : public ink::Component {
public:
    void Open();
    void Close();
    void SetSize(float scale);
    void SetOpacity(float opacity);
    void SetSnap(bool on);
    void Mirror();
    void Reset();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    // Places `layout` on this screen as the HUD would and stores where the controls ended.
    void Commit(const TouchLayout::Placements& layout);
    void ShowSelected();

    ink::Handle<TouchLayoutView> _view;
    ink::Handle<ink::Entity> _toolbar;
    ink::Handle<ink::Text> _selected;
    ink::Handle<ink::Slider> _size;
    ink::Handle<ink::Slider> _opacity;
    ink::Handle<ink::Toggle> _snap;
    TouchLayout::Placements _working{};
    TouchLayout::Control _chosen = TouchLayout::Control::Fire;
    std::optional<int> _finger;  // the finger dragging the chosen control
    glm::vec2 _grab{0.0f};       // from the finger to the control's centre, pixels
};
