/*
 * Draws a filled background and moves the input focus as a panel comes and goes. On enabling, a
 * modal panel notes which outside widget has the focus, and then any panel with a first widget
 * focuses it. On disabling, the modal one hands the focus back. Start tries again when no earlier
 * attempt found a widget to focus.
 */
#include "engine/ui/Panel.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UISystem.h"

namespace ink {

namespace {

// Walks up from `e` to the top of the tree; `root` counts as holding itself.
bool Holds(const Entity& root, const Entity& e) {
    for (const Entity* at = &e; at; at = at->Parent()) {
        if (at == &root) {
            return true;
        }
    }
    return false;
}

}  // namespace

Selectable* Panel::FirstSelected() const {
    return _firstSelected.Get();
}

void Panel::OnEnable() {
    // This must come before FocusFirst, which moves the focus and would leave nothing to remember.
    // A focus already inside the panel is stored as null, so closing restores nothing.
    if (UISystem* ui = GetWorld().GetSystem<UISystem>(); ui && _modal) {
        Selectable* before = ui->Focused();
        _focusBefore = before && !Holds(GetEntity(), before->GetEntity()) ? before : nullptr;
    }
    FocusFirst();
}

void Panel::OnDisable() {
    UISystem* ui = GetWorld().GetSystem<UISystem>();
    if (!ui || !_modal) {
        return;
    }
    // Unless the player has gone on elsewhere meanwhile.
    const Selectable* now = ui->Focused();
    if (Selectable* before = _focusBefore.Get();
        before && (!now || Holds(GetEntity(), now->GetEntity()))) {
        before->Focus();
    }
    _focusBefore = nullptr;
}

void Panel::Start() {
    // A panel shown as its scene loads may be enabled before its references are resolved.
    if (!_focusedOnce) {
        FocusFirst();
    }
}

void Panel::FocusFirst() {
    if (Selectable* first = _firstSelected.Get()) {
        first->Focus();
        _focusedOnce = true;
    }
}

void Panel::Draw(UIPainter& painter, const ScreenRect& rect, float opacity) {
    painter.Rect(rect, _color * glm::vec4(1, 1, 1, opacity),
                 _cornerRadius * UIRect::ScaleOf(GetEntity()));
}

void Panel::RegisterType(TypeRegistry& registry) {
    registry.Add<Panel>("Panel")
        .Field("color", &Panel::_color)
        .Field("cornerRadius", &Panel::_cornerRadius)
        .Field("firstSelected", &Panel::_firstSelected)
        .Field("modal", &Panel::_modal);
}

}  // namespace ink
