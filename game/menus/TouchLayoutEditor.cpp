#include "game/menus/TouchLayoutEditor.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/ui/TouchLayoutView.h"

namespace {

const char* LABELS[TouchLayout::COUNT] = {"STICK", "FIRE", "GRENADE", "TURN", "PAUSE"};

}  // namespace

void TouchLayoutEditor::Open() {
    GetEntity().SetActive(true);
}

void TouchLayoutEditor::Close() {
    GetEntity().SetActive(false);
}

void TouchLayoutEditor::OnEnable() {
    _working = TouchLayout::Load();
    _finger.reset();
    if (ink::Toggle* snap = _snap.Get()) {
        snap->SetIsOnWithoutNotify(TouchLayout::SnapOn());
    }
    ShowSelected();
}

void TouchLayoutEditor::ShowSelected() {
    const TouchLayout::Placement& p = _working[size_t(_chosen)];
    if (ink::Text* text = _selected.Get()) {
        text->SetText(std::string(LABELS[size_t(_chosen)]) + " — drag to move");
    }
    if (ink::Slider* size = _size.Get()) {
        size->SetValueWithoutNotify(p.scale);
    }
    if (ink::Slider* opacity = _opacity.Get()) {
        opacity->SetValueWithoutNotify(p.opacity);
    }
}

void TouchLayoutEditor::Commit(const TouchLayout::Placements& layout) {
    TouchLayoutView* view = _view.Get();
    if (!view) {
        return;
    }
    const TouchLayout::Boxes boxes =
        TouchLayout::Place(layout, view->BaseSizes(), view->Screen(), view->Reserved());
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

void TouchLayoutEditor::Reset() {
    TouchLayout::Reset();
    _working = TouchLayout::Load();
    ShowSelected();
}

void TouchLayoutEditor::Update() {
    TouchLayoutView* view = _view.Get();
    if (!view) {
        return;
    }
    const ink::Entity* toolbar = _toolbar.Get();
    for (int i = 0; i < ink::Input::TouchCount(); ++i) {
        const ink::Touch t = ink::Input::GetTouch(i);
        if (t.phase == ink::TouchPhase::Began && !_finger) {
            // The toolbar's own widgets take the touches on it.
            if (toolbar && ink::UIRect::RectOf(*toolbar).Contains(t.position)) {
                continue;
            }
            if (const std::optional<TouchLayout::Control> c = view->ControlAt(t.position)) {
                _chosen = *c;
                _finger = t.fingerId;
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

void TouchLayoutEditor::LateUpdate() {
    if (!_finger && ink::UISystem::BackPressed()) {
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
