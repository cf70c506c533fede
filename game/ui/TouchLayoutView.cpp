/*
 * Positions the touch controls by rewriting their UI rectangles each frame. Awake records how the
 * content made each control; Place then either restores those values or, for a preview or a custom
 * layout, gets pixel boxes from TouchLayout and turns them into anchors and a scale. `_boxes`
 * keeps the outcome in pixels, and ControlAt and ShownControls answer from it, so they are as
 * fresh as the last Place.
 */
#include "game/ui/TouchLayoutView.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/model/PlayerOptions.h"

namespace {

TouchLayout::Box ToBox(const ink::ScreenRect& r) {
    return {r.min, r.max};
}

// The rectangle an entity and everything under it cover.
void Cover(const ink::Entity& e, TouchLayout::Box& box) {
    const ink::ScreenRect r = ink::UIRect::RectOf(e);
    box.min = glm::min(box.min, r.min);
    box.max = glm::max(box.max, r.max);
    for (const ink::Entity* child : e.Children()) {
        Cover(*child, box);
    }
}

}  // namespace

void TouchLayoutView::Awake() {
    for (size_t i = 0; i < TouchLayout::COUNT; ++i) {
        ink::Entity* e = GetEntity().Find(TouchLayout::EntityName(TouchLayout::Control(i)));
        const ink::UIRect* r = e ? e->GetComponent<ink::UIRect>() : nullptr;
        // A control that is missing or has no rectangle keeps a null entity in its slot, which the
        // later loops test for; the index still matches the Control value.
        if (!r) {
            continue;
        }
        _controls[i] = {e, r->AnchorMin(), r->AnchorMax(), r->Pivot(), r->Offset(), r->Size()};
    }
}

void TouchLayoutView::OnEnable() {
    Place();
}

void TouchLayoutView::LateUpdate() {
    Place();
}

glm::vec2 TouchLayoutView::Screen() const {
    return {float(ink::Input::ScreenWidth()), float(ink::Input::ScreenHeight())};
}

std::array<glm::vec2, TouchLayout::COUNT> TouchLayoutView::BaseSizes() const {
    std::array<glm::vec2, TouchLayout::COUNT> sizes{};
    for (size_t i = 0; i < TouchLayout::COUNT; ++i) {
        if (const ink::Entity* e = _controls[i].entity) {
            // Uses the recorded size and the parent's scale, not the control's own, so the scale
            // Place sets does not feed back into the next frame. A size of 100 under a parent
            // scale of 1.5 gives 150 pixels.
            sizes[i] = _controls[i].size * ink::UIRect::ScaleOf(*e->Parent());
        }
    }
    return sizes;
}

std::vector<TouchLayout::Box> TouchLayoutView::Reserved() const {
    return Covered(
        {"HealthBar", "AmmoBar", "TimePanel", "KillsPanel", "ObjectivesPanel", "Toolbar"});
}

std::vector<TouchLayout::Box> TouchLayoutView::Covered(
    std::initializer_list<const char*> names) const {
    std::vector<TouchLayout::Box> covered;
    for (const char* name : names) {
        if (const ink::Entity* e = GetEntity().Find(name); e && e->ActiveInHierarchy()) {
            // Seeded with the entity's own rectangle because Cover only ever grows a box.
            TouchLayout::Box box = ToBox(ink::UIRect::RectOf(*e));
            Cover(*e, box);
            covered.push_back(box);
        }
    }
    return covered;
}

std::vector<TouchLayout::Box> TouchLayoutView::ShownControls() const {
    std::vector<TouchLayout::Box> shown;
    for (size_t i = 0; i < TouchLayout::COUNT; ++i) {
        if (_controls[i].entity && _controls[i].entity->ActiveInHierarchy()) {
            shown.push_back(_boxes[i]);
        }
    }
    return shown;
}

void TouchLayoutView::Place() {
    // A preview counts as custom even when no layout is stored.
    const bool custom = _preview || TouchLayout::IsCustom();
    const TouchLayout::Placements layout = _preview ? *_preview : TouchLayout::Load();
    const glm::vec2 screen = Screen();
    const std::array<glm::vec2, TouchLayout::COUNT> sizes = BaseSizes();
    if (custom && screen.x > 0.0f && screen.y > 0.0f) {
        _boxes = TouchLayout::Place(layout, sizes, screen, Reserved());
    }
    // The floating stick takes the stick's third of the screen, when the player wants it.
    if (ink::Entity* floating = GetEntity().Find("FloatingStick")) {
        // Anchors span 0 to 1/3 of the width by default, and 2/3 to 1 when left-handed.
        const bool right = TouchLayout::LeftHanded();
        floating->GetComponent<ink::UIRect>()->SetAnchors(
            glm::vec2(right ? 2.0f / 3.0f : 0.0f, 0.0f),
            glm::vec2(right ? 1.0f : 1.0f / 3.0f, 1.0f));
        const bool wanted = PlayerOptions::IsOn(PlayerOptions::Option::FloatingStick);
        if (floating->ActiveSelf() != wanted) {
            floating->SetActive(wanted);
        }
    }
    // Dragging to turn works on the stick's half of the screen: a left-handed layout moves it.
    if (ink::Entity* turnArea = GetEntity().Find("TurnArea")) {
        // A preview need not match what is stored, so the side comes from its own stick: a centre
        // at 0.8 picks the right half.
        const bool right = _preview
                               ? (*_preview)[size_t(TouchLayout::Control::Stick)].centre.x > 0.5f
                               : TouchLayout::LeftHanded();
        turnArea->GetComponent<ink::UIRect>()->SetAnchors(glm::vec2(right ? 0.5f : 0.0f, 0.0f),
                                                          glm::vec2(right ? 1.0f : 0.5f, 1.0f));
    }
    for (size_t i = 0; i < TouchLayout::COUNT; ++i) {
        const AsMade& made = _controls[i];
        if (!made.entity) {
            continue;
        }
        ink::UIRect* r = made.entity->GetComponent<ink::UIRect>();
        ink::CanvasGroup* group = made.entity->GetComponent<ink::CanvasGroup>();
        // Undoes everything the custom branch changes, so dropping a layout takes effect on the
        // next pass; a canvas group added earlier stays, at full opacity.
        if (!custom) {
            r->SetAnchors(made.anchorMin, made.anchorMax);
            r->SetPivot(made.pivot);
            r->SetOffset(made.offset);
            r->SetScale(1.0f);
            if (group) {
                group->SetAlpha(1.0f);
            }
            _boxes[i] = ToBox(r->Rect());
            continue;
        }
        // Both anchors take the centre as a fraction of the screen: 960 pixels of 1920 gives 0.5.
        // The centred pivot and zero offset then put the control's middle on that point.
        const glm::vec2 centre = _boxes[i].Centre() / screen;
        r->SetAnchors(centre, centre);
        r->SetPivot(glm::vec2(0.5f));
        r->SetOffset(glm::vec2(0.0f));
        // Width alone sets the scale: a 180 pixel box for a 150 pixel control gives 1.2, and a
        // zero base width falls back to 1.
        r->SetScale(sizes[i].x > 0.0f ? _boxes[i].Size().x / sizes[i].x : 1.0f);
        if (!group) {
            group = made.entity->AddComponent<ink::CanvasGroup>();
        }
        group->SetAlpha(layout[i].opacity);
    }
}

std::optional<TouchLayout::Control> TouchLayoutView::ControlAt(glm::vec2 point) const {
    // Runs backwards so that where boxes overlap the higher index wins; points on an edge count as
    // inside.
    for (size_t i = TouchLayout::COUNT; i-- > 0;) {
        const TouchLayout::Box& b = _boxes[i];
        if (_controls[i].entity && point.x >= b.min.x && point.x <= b.max.x && point.y >= b.min.y &&
            point.y <= b.max.y) {
            return TouchLayout::Control(i);
        }
    }
    return std::nullopt;
}

void TouchLayoutView::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<TouchLayoutView>("TouchLayoutView");
}
