/*
 * Edits a working copy of the touch layout, `_working`, by finger drag, by arrow steps and from
 * the toolbar, and stores each finished change. Sizes, opacities, mirroring, drops and steps all
 * end in Commit, which fits the layout to the screen before saving it; a drag in progress is only
 * previewed. Each TouchLayoutHandle turns presses and arrows on its own control into Pick and
 * Nudge calls on the editor above it, and draws the ring from the editor's state. A control is
 * either dragged by a finger (`_finger`) or held for the arrows (`_held`), and starting a drag
 * ends the hold.
 */
#include "game/menus/TouchLayoutEditor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/ui/TouchLayoutView.h"

namespace {

// Indexed by the value of TouchLayout::Control, so the order here must follow that enum.
const char* LABELS[TouchLayout::COUNT] = {"STICK", "FIRE", "GRENADE", "TURN", "JUMP", "PAUSE"};

constexpr glm::vec4 CHOSEN_RING{1.0f, 0.85f, 0.3f, 1.0f};
constexpr glm::vec4 HELD_RING{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void TouchLayoutEditor::Open() {
    GetEntity().SetActive(true);
}

void TouchLayoutEditor::Close() {
    GetEntity().SetActive(false);
}

// Starts each showing from the stored layout with nothing dragged or held; the chosen control
// stays as it was last time.
void TouchLayoutEditor::OnEnable() {
    _working = TouchLayout::Load();
    _finger.reset();
    _held = false;
    if (ink::Toggle* snap = _snap.Get()) {
        snap->SetIsOnWithoutNotify(TouchLayout::SnapOn());
    }
    ShowSelected();
}

// Choosing another control puts the held one down, while choosing the same one again leaves the
// hold alone. Pick relies on both.
void TouchLayoutEditor::Choose(TouchLayout::Control control) {
    if (control != _chosen) {
        _chosen = control;
        _held = false;
    }
    ShowSelected();
}

void TouchLayoutEditor::ShowSelected() {
    const TouchLayout::Placement& p = _working[size_t(_chosen)];
    if (ink::Text* text = _selected.Get()) {
        text->SetText(std::string(LABELS[size_t(_chosen)]) +
                      (_held ? " — arrows move, Enter puts down" : " — drag, or Enter to move"));
    }
    // The sliders are set without notifying, so that showing a control's values does not count as
    // the player changing them.
    if (ink::Slider* size = _size.Get()) {
        size->SetValueWithoutNotify(p.scale);
    }
    if (ink::Slider* opacity = _opacity.Get()) {
        opacity->SetValueWithoutNotify(p.opacity);
    }
}

// Without a view there are no sizes or screen to place by, so nothing is placed or saved. `layout`
// may be `_working` itself, as it is from SetSize, so it must not be read as the old layout once
// `_working` has been assigned.
void TouchLayoutEditor::Commit(const TouchLayout::Placements& layout) {
    TouchLayoutView* view = _view.Get();
    if (!view) {
        return;
    }
    const TouchLayout::Boxes boxes =
        TouchLayout::Place(layout, view->BaseSizes(), view->Screen(), view->Reserved());
    // What is kept is where the controls ended up, not where they were asked to go, so the next
    // edit starts from what is on the screen.
    _working = TouchLayout::FromBoxes(layout, boxes, view->Screen());
    view->Preview(std::nullopt);
    TouchLayout::Save(_working);
    ShowSelected();
}

void TouchLayoutEditor::SetSize(float scale) {
    _working[size_t(_chosen)].scale = scale;
    Commit(_working);
}

void TouchLayoutEditor::SetOpacity(float opacity) {
    _working[size_t(_chosen)].opacity = opacity;
    Commit(_working);
}

void TouchLayoutEditor::SetSnap(bool on) {
    TouchLayout::SetSnap(on);
}

void TouchLayoutEditor::Mirror() {
    Commit(TouchLayout::Mirrored(_working));
}

// Does not go through Commit: the stored layout is reset first and then read back.
void TouchLayoutEditor::Reset() {
    TouchLayout::Reset();
    _working = TouchLayout::Load();
    ShowSelected();
}

void TouchLayoutEditor::Pick(TouchLayout::Control control) {
    if (_finger) {
        return;
    }
    // Worked out before Choose, which can change both `_chosen` and `_held`. With FIRE held,
    // picking JUMP gives false, so FIRE is put down and JUMP taken up; picking JUMP again gives
    // true and puts it down.
    const bool drop = _held && control == _chosen;
    Choose(control);
    _held = !drop;
    ShowSelected();
}

bool TouchLayoutEditor::Nudge(glm::ivec2 direction) {
    TouchLayoutView* view = _view.Get();
    if (!view || !_held || direction == glm::ivec2(0)) {
        return false;
    }
    const glm::vec2 screen = view->Screen();
    // The screen's height sets the cell for both axes, so a step sideways is as long as a step up.
    const float cell = screen.y / TouchLayout::GRID_CELLS;
    const TouchLayout::Boxes& boxes = view->Boxes();
    std::vector<TouchLayout::Box> taken = view->Reserved();
    // The chosen control is left out, or its own old box would block short steps.
    for (size_t i = 0; i < TouchLayout::COUNT; ++i) {
        if (i != size_t(_chosen)) {
            taken.push_back(boxes[i]);
        }
    }
    const TouchLayout::Box from = boxes[size_t(_chosen)];
    const TouchLayout::Box whole{glm::vec2(0.0f), screen};
    // Tries one cell further each time, always measured from the start. From x = 200 with cells of
    // 50 it tries 250, then 300 if 250 is taken, until a spot is free or the box would leave the
    // screen. The zero direction turned away above would never get anywhere.
    for (int steps = 1;; ++steps) {
        glm::vec2 centre = from.Centre() + glm::vec2(direction) * cell * float(steps);
        if (TouchLayout::SnapOn()) {
            centre = TouchLayout::Snapped(centre / screen, screen) * screen;
        }
        const glm::vec2 half = 0.5f * from.Size();
        const TouchLayout::Box to{centre - half, centre + half};
        if (!to.Inside(whole)) {
            return false;
        }
        const bool free = std::none_of(taken.begin(), taken.end(),
                                       [&](const TouchLayout::Box& t) { return to.Overlaps(t); });
        // Snapping can round a step back to the starting point, which counts as free because the
        // control's own box is not in `taken`. That is no move, so the search goes on.
        if (free && to.Centre() != from.Centre()) {
            _working[size_t(_chosen)].centre = centre / screen;
            Commit(_working);
            return true;
        }
    }
}

void TouchLayoutEditor::Update() {
    TouchLayoutView* view = _view.Get();
    if (!view) {
        return;
    }
    // The focus on a control chooses it; moving the focus off the held one puts it down.
    const ink::UISystem* ui = GetWorld().GetSystem<ink::UISystem>();
    if (const ink::Selectable* focused = ui ? ui->Focused() : nullptr) {
        const TouchLayoutHandle* handle = dynamic_cast<const TouchLayoutHandle*>(focused);
        if (handle && handle->Control() && *handle->Control() != _chosen) {
            Choose(*handle->Control());
        } else if (!handle && _held) {
            _held = false;
            ShowSelected();
        }
    }
    const ink::Entity* toolbar = _toolbar.Get();
    for (int i = 0; i < ink::Input::TouchCount(); ++i) {
        const ink::Touch t = ink::Input::GetTouch(i);
        // The first finger to land on a control owns the drag; other fingers are passed over until
        // it lifts.
        if (t.phase == ink::TouchPhase::Began && !_finger) {
            // The toolbar's own widgets take the touches on it.
            if (toolbar && ink::UIRect::RectOf(*toolbar).Contains(t.position)) {
                continue;
            }
            if (const std::optional<TouchLayout::Control> c = view->ControlAt(t.position)) {
                Choose(*c);
                _held = false;
                _finger = t.fingerId;
                // Keeps the control from jumping under the finger. Touched at x = 310 with its
                // centre at 300, the grab is -10, so a finger at 410 puts the centre at 400.
                _grab = view->Boxes()[size_t(*c)].Centre() - t.position;
                ShowSelected();
            }
            continue;
        }
        if (!_finger || t.fingerId != *_finger) {
            continue;
        }
        const glm::vec2 screen = view->Screen();
        glm::vec2 centre = (t.position + _grab) / screen;
        // A cancelled touch counts as a release: the control lands where the finger last was.
        if (t.phase == ink::TouchPhase::Ended || t.phase == ink::TouchPhase::Canceled) {
            _finger.reset();
            if (TouchLayout::SnapOn()) {
                centre = TouchLayout::Snapped(centre, screen);
            }
            _working[size_t(_chosen)].centre = centre;
            Commit(_working);
            continue;
        }
        // While dragging it follows the finger freely; where it lands is worked out on release.
        _working[size_t(_chosen)].centre = glm::clamp(centre, glm::vec2(0.0f), glm::vec2(1.0f));
        view->Preview(_working);
    }
}

// Back is ignored during a drag. With a control held, the first press puts it down and a second
// closes the screen.
void TouchLayoutEditor::LateUpdate() {
    if (_finger || !ink::UISystem::BackPressed()) {
        return;
    }
    if (_held) {
        _held = false;  // Esc or B puts the control down first
        ShowSelected();
    } else {
        Close();
    }
}

void TouchLayoutEditor::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<TouchLayoutEditor>("TouchLayoutEditor")
        .Field("_view", &TouchLayoutEditor::_view)
        .Field("_toolbar", &TouchLayoutEditor::_toolbar)
        .Field("_selected", &TouchLayoutEditor::_selected)
        .Field("_size", &TouchLayoutEditor::_size)
        .Field("_opacity", &TouchLayoutEditor::_opacity)
        .Field("_snap", &TouchLayoutEditor::_snap)
        .Method("Open", &TouchLayoutEditor::Open)
        .Method("Close", &TouchLayoutEditor::Close)
        .Method("SetSize", &TouchLayoutEditor::SetSize)
        .Method("SetOpacity", &TouchLayoutEditor::SetOpacity)
        .Method("SetSnap", &TouchLayoutEditor::SetSnap)
        .Method("Mirror", &TouchLayoutEditor::Mirror)
        .Method("Reset", &TouchLayoutEditor::Reset);
}

// The entity's name decides which control this stands for. With no match `_control` stays empty,
// and the handle then picks up, moves and draws nothing.
void TouchLayoutHandle::Awake() {
    for (size_t i = 0; i < TouchLayout::COUNT; ++i) {
        if (GetEntity().Name() == TouchLayout::EntityName(TouchLayout::Control(i))) {
            _control = TouchLayout::Control(i);
        }
    }
}

// Looked up among the parents when first needed, then remembered.
TouchLayoutEditor* TouchLayoutHandle::Editor() {
    if (!_editor) {
        _editor = GetComponentInParent<TouchLayoutEditor>();
    }
    return _editor.Get();
}

void TouchLayoutHandle::OnPress() {
    if (TouchLayoutEditor* editor = Editor(); editor && _control) {
        editor->Pick(*_control);
    }
}

// Returning false leaves the arrow to move the focus as usual, which is the case unless this very
// control is held.
bool TouchLayoutHandle::OnNavigate(glm::ivec2 direction) {
    TouchLayoutEditor* editor = Editor();
    if (!editor || !_control || !editor->Held() || editor->Chosen() != *_control) {
        return false;
    }
    editor->Nudge(direction);
    return true;  // held, it moves or stays; the focus stays on it either way
}

void TouchLayoutHandle::Draw(ink::UIPainter& painter, const ink::ScreenRect& rect, float) {
    const TouchLayoutEditor* editor = Editor();
    if (!editor || !_control || editor->Chosen() != *_control) {
        return;
    }
    const float scale = ink::UIRect::ScaleOf(GetEntity());
    const bool held = editor->Held();
    const glm::vec4 color = held ? HELD_RING : CHOSEN_RING;
    const float thickness = 10.0f * scale;
    // The longer side sets the circle, with a gap of one and a half line widths. At scale 1 a 120
    // by 80 control gets 60 + 15 = 75.
    const float radius = 0.5f * std::max(rect.Size().x, rect.Size().y) + 1.5f * thickness;
    painter.CircleOutline(rect.Centre(), radius, color, thickness);
    if (!held) {
        return;
    }
    // Held: an arrow on each side says the arrows move it.
    std::vector<glm::vec2> points;
    const float size = 18.0f * scale;
    for (const glm::vec2 out :
         {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
        // `out` turned a quarter, along which the arrow's base is spread. At scale 1 each base is
        // 36 wide and the tip stands 21.6 beyond it.
        const glm::vec2 side(-out.y, out.x);
        const glm::vec2 base = rect.Centre() + out * (radius + thickness);
        points.insert(points.end(),
                      {base + out * size * 1.2f, base + side * size, base - side * size});
    }
    painter.Triangles(points, std::vector<glm::vec4>(points.size(), color));
}

void TouchLayoutHandle::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<TouchLayoutHandle>("TouchLayoutHandle").Inherit<ink::Selectable>();
}
