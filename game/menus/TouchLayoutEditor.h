#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "game/model/TouchLayout.h"

namespace ink {
class Entity;
class UIPainter;
class Slider;
class Text;
class Toggle;
class TypeRegistry;
}  // namespace ink
class TouchLayoutView;

// The TOUCH LAYOUT screen (template "UI/TouchLayoutPanel", opened from the settings, in the
// menu and on a match's pause panel): the match's controls stand in where the player's layout
// puts them. Drag one to move it (it lands on the grid with SNAP on, and never on another, off
// the screen or on the health and ammo bars); SIZE and OPACITY set the chosen one (the one last
// touched or focused, ringed); MIRROR swaps every control's side for left-handed play; RESET
// goes back to the HUD's own. By keyboard or gamepad the focus (arrows, Tab, d-pad) reaches
// each control as it does the toolbar; Enter or A picks the focused one up, then each arrow or
// d-pad press moves it one grid cell, onto the next free spot that way, and Enter, A, Esc or B
// puts it down. Every change is stored at once. Content fields: `_view`, `_toolbar`,
// `_selected`, `_size`, `_opacity`, `_snap`.
class TouchLayoutEditor : public ink::Component {
public:
    void Open();
    void Close();
    void SetSize(float scale);
    void SetOpacity(float opacity);
    void SetSnap(bool on);
    void Mirror();
    void Reset();

    TouchLayout::Control Chosen() const { return _chosen; }
    // Picked up by keyboard or gamepad, to be moved with the arrows.
    bool Held() const { return _held; }
    // A handle pressed by Enter or A (a tap's release on one is the drag's, and ignored):
    // picks `control` up, or puts it down when it is the one held.
    void Pick(TouchLayout::Control control);
    // Moves the held control one grid cell that way (+y up), or further to the first spot
    // there where it fits; false, changing nothing, when there is none before the edge.
    bool Nudge(glm::ivec2 direction);

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    // Places `layout` on this screen as the HUD would and stores where the controls ended.
    void Commit(const TouchLayout::Placements& layout);
    void Choose(TouchLayout::Control control);
    void ShowSelected();

    ink::Handle<TouchLayoutView> _view;
    ink::Handle<ink::Entity> _toolbar;
    ink::Handle<ink::Text> _selected;
    ink::Handle<ink::Slider> _size;
    ink::Handle<ink::Slider> _opacity;
    ink::Handle<ink::Toggle> _snap;
    TouchLayout::Placements _working{};
    TouchLayout::Control _chosen = TouchLayout::Control::Fire;
    bool _held = false;
    std::optional<int> _finger;  // the finger dragging the chosen control
    glm::vec2 _grab{0.0f};       // from the finger to the control's centre, pixels
};

// A control's stand-in on the TOUCH LAYOUT screen as the focus sees it (on the entity named as
// the control is): the focus can land on it, Enter or A picks it up or puts it down, and while
// it is held the arrows move it instead of the focus. It draws the ring that marks the chosen
// control, bright and thick while held, at full strength whatever the control's opacity.
class TouchLayoutHandle : public ink::Selectable {
public:
    // The control of the entity's name; none on an entity named as no control is.
    std::optional<TouchLayout::Control> Control() const { return _control; }
    bool OnNavigate(glm::ivec2 direction) override;
    void Draw(ink::UIPainter& painter, const ink::ScreenRect& rect, float opacity) override;
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Awake() override;
    void OnPress() override;

private:
    TouchLayoutEditor* Editor();

    ink::Handle<TouchLayoutEditor> _editor;
    std::optional<TouchLayout::Control> _control;
};
