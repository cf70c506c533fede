/*
 * Runs the widgets of a world each frame. BeginFrame walks the canvases into two lists, pointer
 * targets and focusable widgets, then feeds them touches, keys and on-screen sticks; Render walks
 * the same trees again to draw them. Both walks go parent first and in canvas sort order, so the
 * last target in a list is the topmost one and hit tests search from the back. The lists are
 * rebuilt by each Collect, so focus, text editing and finger captures are kept as handles to
 * widgets that are looked up again, not as pointers into the lists.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Profile.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UIPainter.h"

namespace ink {

namespace {

// Two strokes, a dark one outside a bright one, so the ring reads on light and dark buttons,
// on orange and yellow ones too, and never thinner than a few pixels on small screens.
constexpr glm::vec4 FOCUS_RING_COLOR{1.0f, 0.86f, 0.3f, 1.0f};
constexpr glm::vec4 FOCUS_RING_EDGE{0.02f, 0.02f, 0.05f, 0.9f};
constexpr float FOCUS_RING_PIXELS = 6.0f;  // gap and stroke at a canvas scale of 1
constexpr float FOCUS_RING_MIN_PIXELS = 3.0f;

// The ring's stroke centred a gap out from the widget, and its dark edge just outside it.
struct FocusRing {
    float stroke, edge;
    ScreenRect ring, outer;
};
// At a canvas scale of 1 the stroke is 6 pixels, centred 6 out from the widget, so it covers 3 to
// 9. The edge is 3.6 wide, centred another 4.8 out, and covers 9 to 12.6: the two strokes meet
// without a gap or overlap. Below a scale of 0.5 the stroke stays at 3 pixels.
FocusRing FocusRingAround(const ScreenRect& rect, float canvasScale) {
    FocusRing f;
    f.stroke = std::max(FOCUS_RING_MIN_PIXELS, FOCUS_RING_PIXELS * canvasScale);
    const float pad = 0.5f * f.stroke;
    f.ring = {rect.min - glm::vec2(pad + 0.5f * f.stroke),
              rect.max + glm::vec2(pad + 0.5f * f.stroke)};
    f.edge = 0.6f * f.stroke;
    f.outer = {f.ring.min - glm::vec2(0.5f * (f.stroke + f.edge)),
               f.ring.max + glm::vec2(0.5f * (f.stroke + f.edge))};
    return f;
}

ScreenRect Screen() {
    return {glm::vec2(0.0f), glm::vec2(float(Input::ScreenWidth()), float(Input::ScreenHeight()))};
}

// Intersecting two rectangles that do not touch gives a max below the min, so inverted rectangles
// count as empty along with those of no width or height.
bool IsEmpty(const ScreenRect& r) {
    return r.max.x <= r.min.x || r.max.y <= r.min.y;
}

}  // namespace

UISystem::UISystem() = default;
UISystem::~UISystem() = default;

// On false there is no painter and Render returns at once, while BeginFrame still collects and
// handles input, as it never touches the painter.
bool UISystem::InitGraphics() {
    _painter = UIPainter::Create(UIPainter::Mode::Gpu);
    return _painter != nullptr;
}

void UISystem::InitCpuDrawing() {
    _painter = UIPainter::Create(UIPainter::Mode::CpuOnly);
}

void UISystem::ShutdownGraphics() {
    _painter.reset();
}

std::vector<Entity*> UISystem::CanvasRoots(World& world) const {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::Live()) {
        if (&c->GetWorld() != &world) {
            continue;
        }
        // A canvas below another one is left out, since the walk from the outer canvas reaches it
        // as a child; listing it too would collect and draw it twice.
        const Entity* parent = c->GetEntity().Parent();
        bool nested = false;
        for (; parent && !nested; parent = parent->Parent()) {
            nested = parent->GetComponent<Canvas>() != nullptr;
        }
        if (!nested) {
            canvases.push_back(c);
        }
    }
    // Lower orders come first and so lie underneath. The sort is stable, so canvases of equal
    // order keep their order in Canvas::Live() and do not swap places between calls.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder() < b->SortOrder();
    });
    std::vector<Entity*> roots;
    for (Canvas* c : canvases) {
        roots.push_back(&c->GetEntity());
    }
    return roots;
}

// Calling this invalidates every Target pointer taken earlier, as both lists are emptied and
// refilled.
void UISystem::Collect(World& world) {
    _targets.clear();
    _selectables.clear();
    _modal = nullptr;
    for (Entity* root : CanvasRoots(world)) {
        CollectTree(*root, Screen(), root->GetComponent<Canvas>()->ScaleFactor(), Walk{});
    }
}

ScreenRect UISystem::Place(const Entity& entity, const ScreenRect& parent, float& scale) {
    // A canvas covers the screen at its own scale, nested or not (as UIRect::RectOf has it):
    // a panel that needs more room than the rest of its screen limits the player's scale for
    // itself alone.
    if (const Canvas* canvas = entity.GetComponent<Canvas>()) {
        scale = canvas->ScaleFactor();
        return Screen();
    }
    const UIRect* layout = entity.GetComponent<UIRect>();
    return layout ? layout->Within(parent, scale) : parent;
}

// `walk` is passed by value: what a group or a scroll view changes in it reaches that entity's
// children but not its siblings.
void UISystem::CollectTree(Entity& entity, const ScreenRect& parent, float scale, Walk walk) {
    if (!entity.ActiveSelf()) {
        return;
    }
    const ScreenRect rect = Place(entity, parent, scale);
    if (const CanvasGroup* group = entity.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        walk.opacity *= group->Alpha();
        // Once false, these two stay false for everything below; an inner group cannot switch them
        // back on.
        walk.interactable = walk.interactable && group->Interactable();
        walk.blocks = walk.blocks && group->BlocksRaycasts();
    }
    if (Panel* panel = entity.GetComponent<Panel>();
        panel && panel->Modal() && panel->IsActiveAndEnabled()) {
        // A dialog: what lies below it is out of reach until it closes.
        _targets.clear();
        // Clearing before this entity's own components are added keeps the dialog, its children
        // and whatever is walked later, such as a canvas sorted above it. With two dialogs open,
        // the one walked last ends up as `_modal`.
        _selectables.clear();
        _modal = panel;
    }
    const float minimumUnit = float(Input::ScreenHeight());
    for (const auto& c : entity.Components()) {
        auto* target = dynamic_cast<PointerTarget*>(c.get());
        if (!target || !target->IsActiveAndEnabled()) {
            continue;
        }
        auto* selectable = dynamic_cast<Selectable*>(target);
        // A widget skipped here is missing from the hit test altogether, so a touch on it goes to
        // whatever target lies beneath.
        if (!walk.blocks || !target->AcceptsPointer() || (selectable && !walk.interactable)) {
            continue;
        }
        // A fraction of 0.05 on a screen 1000 pixels high asks for 50 pixels, so a button 30 wide
        // is hit across 50, centred on it. Only `hit` grows; `rect` stays as laid out. Clipping
        // comes after the growth, so the added margin cannot reach outside a scroll view.
        ScreenRect hit = rect.AtLeast(target->MinimumTouchFraction() * minimumUnit);
        if (walk.clipped) {
            hit = hit.Intersect(walk.clip);
        }
        const Target t{target, rect, hit, walk.scroll};
        // Scrolled out of its view it takes no touch, but the focus can still go there: the
        // view then scrolls it in.
        const bool inView = !IsEmpty(hit);
        if (inView) {
            _targets.push_back(t);
        }
        if (selectable && selectable->Navigable() && (inView || walk.scroll)) {
            _selectables.push_back(t);
        }
    }
    // Done after the entity's own components were collected, so a view is neither clipped by
    // itself nor recorded as its own scroller. A view inside another clips to the part both show.
    if (ScrollView* view = entity.GetComponent<ScrollView>(); view && view->IsActiveAndEnabled()) {
        walk.clip = walk.clipped ? walk.clip.Intersect(rect) : rect;
        walk.clipped = true;
        walk.scroll = view;
    }
    for (Entity* child : entity.Children()) {
        CollectTree(*child, rect, scale, walk);
    }
}

// Finds the smallest shift that brings the widget inside the nearest scroll view above it. The
// search starts at the parent, so a widget on the view's own entity does not scroll that view.
void UISystem::ScrollIntoView(const Selectable& selectable) {
    const Entity* parent = selectable.GetEntity().Parent();
    ScrollView* view = parent ? parent->GetComponentInParent<ScrollView>() : nullptr;
    if (!view || !view->Content()) {
        return;
    }
    const ScreenRect widget = UIRect::RectOf(selectable.GetEntity());
    const ScreenRect shown = UIRect::RectOf(view->GetEntity());
    glm::vec2 move(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // A widget spanning 80 to 120 in a view showing 100 to 300 needs a move of +20. When it
        // sticks out on both sides, this first test wins and its lower or left edge is lined up.
        if (widget.min[axis] < shown.min[axis]) {
            move[axis] = shown.min[axis] - widget.min[axis];
        } else if (widget.max[axis] > shown.max[axis]) {
            move[axis] = shown.max[axis] - widget.max[axis];
        }
    }
    if (move != glm::vec2(0.0f)) {
        view->ScrollBy(move);
    }
}

const UISystem::Target* UISystem::FindTarget(const Component* widget) const {
    for (const Target& t : _targets) {
        if (t.widget.Get() == widget) {
            return &t;
        }
    }
    return nullptr;
}

PointerTarget* UISystem::HitTest(World& world, const glm::vec2& position) {
    Collect(world);
    // From the back, so the topmost target under the point wins.
    for (auto it = _targets.rbegin(); it != _targets.rend(); ++it) {
        if (it->hit.Contains(position)) {
            return dynamic_cast<PointerTarget*>(it->widget.Get());
        }
    }
    return nullptr;
}

// The outer stroke is centred on its rectangle, so half its width lies beyond it: at a canvas
// scale of 1 the ring reaches 10.8 + 1.8 = 12.6 pixels out from the widget.
ScreenRect UISystem::FocusRingBounds(const ScreenRect& rect, float canvasScale) {
    const FocusRing ring = FocusRingAround(rect, canvasScale);
    const float half = 0.5f * ring.edge;
    return {ring.outer.min - glm::vec2(half), ring.outer.max + glm::vec2(half)};
}

// Lists what a pointer can hit now, bottom to top: widgets under an open dialog or scrolled wholly
// out of view are absent. Each rectangle is the laid-out one, neither grown for touch nor clipped.
std::vector<UISystem::Reachable> UISystem::ReachableNow(World& world) {
    Collect(world);
    std::vector<Reachable> out;
    out.reserve(_targets.size());
    for (const Target& t : _targets) {
        out.push_back({dynamic_cast<const PointerTarget*>(t.widget.Get()), t.rect, t.scroll.Get()});
    }
    return out;
}

// Only looks at the presses and does not use them up, so asking twice in a frame gives the same
// answer.
bool UISystem::BackPressed() {
    return Input::GetKeyDown(Key::Escape) || Input::GetButtonDown("Cancel") ||
           Input::GetButtonDown("Decline");
}

Selectable* UISystem::Focused() const {
    return dynamic_cast<Selectable*>(_focus.Get());
}

// Moves the focus for keys and pads: the ring shows and the widget is scrolled into view. Null
// clears the focus and hides the ring.
void UISystem::SetFocus(Selectable* selectable) {
    _focus = selectable;
    _focusVisible = selectable != nullptr;
    if (selectable) {
        ScrollIntoView(*selectable);
    }
}

InputField* UISystem::Editing() const {
    return dynamic_cast<InputField*>(_editing.Get());
}

void UISystem::SetEditing(InputField* field) {
    _editing = field;
}

void UISystem::TypeText(const std::string& text) {
    if (InputField* field = Editing()) {
        field->Type(text);
    }
}

// The order matters: targets are collected first, a lost focus is repaired before input can use
// it, then touches and keys act on the lists.
void UISystem::BeginFrame(World& world) {
    const Profile::Scope profile(Profile::Part::UI);
    Collect(world);
    // Checked before this frame's presses: one of them may show a panel that focuses a button
    // the next frame's collection will find.
    auto reachable = [this](const Component* c) {
        return std::any_of(_selectables.begin(), _selectables.end(),
                           [c](const Target& t) { return t.widget.Get() == c; });
    };
    // A selectable scrolled out of its view is still in `_selectables`, so scrolling alone does
    // not drop the focus.
    if (Selectable* f = Focused(); f && !reachable(f)) {
        _focus = nullptr;  // hidden or no longer pressable: the next move starts afresh
        _focusVisible = false;
        const auto* dialog = dynamic_cast<const Panel*>(_modal.Get());
        if (Selectable* first = dialog ? dialog->FirstSelected() : nullptr;
            first && reachable(first)) {
            SetFocus(first);  // the dialog on top answers the next Enter
        }
    }
    const float dt = world.Time().unscaledDeltaTime;
    bool joystickLive = false;
    for (const Target& t : _targets) {
        if (auto* s = dynamic_cast<Selectable*>(t.widget.Get())) {
            s->Tick(dt);
        }
        joystickLive = joystickLive || dynamic_cast<TouchJoystick*>(t.widget.Get()) != nullptr;
    }
    HandleTouches();
    HandleKeys(dt, joystickLive);
    // Sticks publish after the touches were handled, so they send the position this frame's
    // touches gave them.
    if (InputSystem* input = InputSystem::Current()) {
        for (const Target& t : _targets) {
            if (auto* stick = dynamic_cast<TouchJoystick*>(t.widget.Get())) {
                stick->Publish(*input);
            }
        }
    }
}

void UISystem::HandleTouches() {
    const InputSystem* input = InputSystem::Current();
    if (!input) {
        return;
    }
    const float dragDistance = DRAG_FRACTION * float(input->ScreenSize().y);
    for (const Touch& touch : input->Touches()) {
        const glm::vec2 p = touch.position;
        if (touch.phase == TouchPhase::Began) {
            // A finger id that begins again while still captured means its end was never handled.
            // The old widget is cancelled first, or it would stay pressed.
            if (auto old = _captures.find(touch.fingerId); old != _captures.end()) {
                if (auto* w = dynamic_cast<PointerTarget*>(old->second.widget.Get())) {
                    w->OnPointerCancel();
                }
                _captures.erase(old);
            }
            const Target* hit = nullptr;
            for (auto it = _targets.rbegin(); it != _targets.rend() && !hit; ++it) {
                if (it->hit.Contains(p) && it->widget) {
                    hit = &*it;
                }
            }
            InputField* editing = Editing();
            // Touching anywhere but the field being edited ends the edit, empty space included,
            // and does so before the new press is delivered.
            if (editing && (!hit || hit->widget.Get() != editing)) {
                editing->EndEdit();
            }
            if (!hit) {
                continue;
            }
            auto* widget = dynamic_cast<PointerTarget*>(hit->widget.Get());
            // Keeps handles and the starting point, since the Target itself lasts only until the
            // next Collect. From here the finger belongs to this widget wherever it moves.
            _captures[touch.fingerId] = Capture{hit->widget, hit->scroll, p};
            // Sets the focus without SetFocus: a touch should neither show the ring nor scroll the
            // list under the finger. Later key moves start from here.
            if (auto* s = dynamic_cast<Selectable*>(widget); s && s->Navigable()) {
                _focus = s;
                _focusVisible = false;
            }
            widget->OnPointerDown(p, hit->rect);
            continue;
        }
        auto it = _captures.find(touch.fingerId);
        // A finger that came down on no target stays ignored until it is lifted, even if it slides
        // over a button.
        if (it == _captures.end()) {
            continue;
        }
        Capture& capture = it->second;
        auto* widget = dynamic_cast<PointerTarget*>(capture.widget.Get());
        const Target* target = FindTarget(widget);
        // The widget is tested as well as the target because FindTarget given null could match an
        // entry whose own handle has emptied.
        if (!widget || !target) {
            // Hidden, disabled or destroyed while held.
            if (widget) {
                widget->OnPointerCancel();
            }
            _captures.erase(it);
            continue;
        }
        const bool finished =
            touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (touch.phase == TouchPhase::Moved && capture.scroll && capture.scroll != widget &&
            glm::distance(p, capture.start) > dragDistance) {
            if (const Target* view = FindTarget(capture.scroll.Get())) {
                // The finger is scrolling the list, not pressing what it started on.
                widget->OnPointerCancel();
                capture.widget = capture.scroll;
                widget = dynamic_cast<PointerTarget*>(capture.scroll.Get());
                // The view is pressed at the point where the finger first landed, and the move
                // below then brings it to where the finger is now, so the distance already
                // travelled is not lost. With the capture now on the view, this handover happens
                // once per touch.
                widget->OnPointerDown(capture.start, view->rect);
                target = view;
            }
        }
        // `inside` uses the grown and clipped hit area, while the widget is given its laid-out
        // rectangle to work out positions.
        const bool inside = target->hit.Contains(p);
        if (touch.phase == TouchPhase::Moved) {
            widget->OnPointerMove(p, target->rect, inside);
        } else if (touch.phase == TouchPhase::Ended) {
            widget->OnPointerUp(p, target->rect, inside);
        } else if (touch.phase == TouchPhase::Canceled) {
            widget->OnPointerCancel();
        }
        if (finished) {
            _captures.erase(touch.fingerId);
        }
    }
}

void UISystem::HandleKeys(float unscaledDeltaTime, bool joystickLive) {
    if (InputField* field = Editing()) {
        if (!field->IsActiveAndEnabled()) {
            _editing = nullptr;
        } else {
            if (Input::GetKeyDown(Key::Backspace)) {
                field->Backspace();
            }
            // The key that ends the edit does nothing else (Esc does not also close the panel).
            const bool submit = Input::UseButtonDown("Submit");
            // Both are read before the test: one press can count as Submit and as Return, and a
            // short-circuit would leave the second unused for later code to see.
            const bool enter = Input::UseKeyDown(Key::Return);
            if (submit || enter || Input::UseKeyDown(Key::Escape)) {
                field->EndEdit();
            }
            // Letters typed into the field must not also move the focus.
            _heldMove = glm::ivec2(0);
            return;
        }
    }
    if (Input::GetKeyDown(Key::Tab)) {
        Step(Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift) ? -1 : 1);
    }
    glm::ivec2 move(0);
    const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
    if (std::max(std::abs(h), std::abs(v)) > NAVIGATE_THRESHOLD) {
        // One axis at a time, the stronger one: 0.9 across and 0.4 up moves right. Equal values go
        // sideways.
        move = std::abs(h) >= std::abs(v) ? glm::ivec2(h > 0 ? 1 : -1, 0)
                                          : glm::ivec2(0, v > 0 ? 1 : -1);
    }
    // A direction that was walking the player when a panel came up (a level won mid-stride)
    // steers nothing until it is let go: the panel's own focus stays on its main answer.
    _walking = joystickLive || (_walking && move != glm::ivec2(0));
    if (_walking) {
        move = glm::ivec2(0);
    }
    bool fire = false;
    if (move != glm::ivec2(0)) {
        // A new direction fires at once, then again after REPEAT_DELAY and from then on each
        // REPEAT_EVERY while held. With a delay of 0.4 s and a repeat of 0.1 s that would be at
        // about 0, 0.4, 0.5 and 0.6 s. Unscaled time keeps the repeat independent of the game's
        // time scale.
        if (move != _heldMove) {
            fire = true;
            _repeatIn = REPEAT_DELAY;
        } else if ((_repeatIn -= unscaledDeltaTime) <= 0.0f) {
            fire = true;
            _repeatIn = REPEAT_EVERY;
        }
    }
    _heldMove = move;
    if (fire) {
        Selectable* f = Focused();
        // The focused widget gets the direction first; the focus moves on only if it returns
        // false.
        if (!(f && f->OnNavigate(move))) {
            Move(glm::vec2(move));
        }
        // Shows the ring even if nothing lay that way, so a focus set by touch becomes visible on
        // the first key move.
        if (Focused()) {
            _focusVisible = true;
        }
    }
    // A press that works the focused widget is used up: the screen's own confirm, read later
    // in the frame, must not act on it a second time.
    Selectable* f = Focused();
    if (Input::GetButtonDown("Submit")) {
        if (f) {
            Input::UseButtonDown("Submit");
            _focusVisible = true;
            f->Submit();
        } else {
            // With nothing focused, Submit picks the first selectable instead of pressing it, and
            // the press is left unused.
            Step(1);
        }
    } else if (f && _focusVisible && Input::UseButtonDown("Accept")) {
        // A pad's A also jumps: it presses only a focus the player is steering.
        f->Submit();
    }
}

// Moves the focus to the best widget in a direction, given as a unit vector along one axis. If
// none lies that way the focus stays put; it does not wrap round as Step does.
void UISystem::Move(const glm::vec2& direction) {
    Selectable* f = Focused();
    const Target* from = nullptr;
    for (const Target& t : _selectables) {
        if (t.widget.Get() == f) {
            from = &t;
        }
    }
    if (!from) {
        Step(1);
        return;
    }
    const glm::vec2 c = from->rect.Centre();
    const Target* best = nullptr;
    float bestScore = 0.0f;
    for (const Target& t : _selectables) {
        if (&t == from) {
            continue;
        }
        const glm::vec2 d = t.rect.Centre() - c;
        const float along = glm::dot(d, direction);
        // Anything level with the focused widget or behind it is no candidate; the one pixel of
        // slack absorbs rounding in the centres.
        if (along <= 1.0f) {
            continue;
        }
        // Straight ahead beats nearer but off to the side.
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        // Moving right, a widget at offset (100, 0) scores 100, and one at (60, 40) scores 60 + 2
        // * 40 = 140, so the first wins although it is farther away.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = &t;
            bestScore = score;
        }
    }
    if (best) {
        SetFocus(dynamic_cast<Selectable*>(best->widget.Get()));
    }
}

void UISystem::Step(int direction) {
    if (_selectables.empty()) {
        return;
    }
    const int n = int(_selectables.size());
    int index = -1;
    for (int i = 0; i < n; ++i) {
        if (_selectables[size_t(i)].widget.Get() == Focused()) {
            index = i;
        }
    }
    // Without a focus in the list, forward starts at the first entry and backward at the last.
    // Otherwise it wraps: from 0 back in a list of 3 is (0 - 1 + 3) % 3 = 2. Adding n matters
    // because % of a negative number is negative in C++.
    const int next = index < 0 ? (direction > 0 ? 0 : n - 1) : (index + direction + n) % n;
    SetFocus(dynamic_cast<Selectable*>(_selectables[size_t(next)].widget.Get()));
}

void UISystem::Render(World& world) {
    const Profile::Scope profile(Profile::Part::UI);
    if (!_painter) {
        return;
    }
    const RenderSystem* render = world.GetSystem<RenderSystem>();
    _painter->BeginFrame(glm::ivec2(Input::ScreenWidth(), Input::ScreenHeight()),
                         world.Time().unscaledDeltaTime,
                         render ? std::optional(render->Viewport()) : std::nullopt);
    // Set again by DrawTree only if the focused widget is really drawn, so no ring is left around
    // a hidden one.
    _focusDrawn = false;
    float focusScale = 1.0f;
    for (Entity* root : CanvasRoots(world)) {
        const float scale = root->GetComponent<Canvas>()->ScaleFactor();
        DrawTree(*root, Screen(), scale, 1.0f);
        if (_focusDrawn) {
            focusScale = scale;
        }
    }
    // Drawn after all the trees and outside any scroll view's clip, so no widget covers the ring
    // and no view cuts it off.
    if (_focusDrawn && _focusVisible) {
        const FocusRing ring = FocusRingAround(_focusRect, focusScale);
        _painter->RectOutline(ring.outer, FOCUS_RING_EDGE, 3.0f * ring.stroke, ring.edge);
        _painter->RectOutline(ring.ring, FOCUS_RING_COLOR, 2.5f * ring.stroke, ring.stroke);
    }
    if (_showFrameRate) {
        const float dt = world.Time().unscaledDeltaTime;
        if (dt > 0.0f) {
            // Moves a tenth of the way to the newest frame time, which steadies the number: from
            // 0.020 s, a frame of 0.030 s gives 0.021 s, and the readout goes from 50 to 48. A
            // frame of zero time is left out.
            _frameTime += (dt - _frameTime) * 0.1f;
        }
        // With the 3D picture, the draw calls it took.
        std::string readout = std::to_string(int(std::lround(1.0f / _frameTime))) + " fps";
        if (render && RenderSystem::HasGraphics()) {
            readout += "  " + std::to_string(render->LastFrame().drawCalls) + " draws";
        }
        const float size = std::max(14.0f, 0.025f * float(Input::ScreenHeight()));
        // Sits in the top left corner, as y grows upwards, and widens with the text: "60 fps" at
        // size 20 gets (0.9 + 0.55 * 6) * 20 = 84 pixels by 32.
        const ScreenRect box{
            {0.0f, float(Input::ScreenHeight()) - 1.6f * size},
            {(0.9f + 0.55f * float(readout.size())) * size, float(Input::ScreenHeight())}};
        _painter->Rect(box, {0.0f, 0.0f, 0.0f, 0.55f}, 0.3f * size);
        _painter->Text(readout, box, size, {1.0f, 1.0f, 1.0f, 1.0f}, TextAnchor::MiddleCenter, true,
                       false);
    }
    _painter->EndFrame();
}

void UISystem::DrawTree(Entity& entity, const ScreenRect& parent, float scale, float opacity) {
    if (!entity.ActiveSelf()) {
        return;
    }
    const ScreenRect rect = Place(entity, parent, scale);
    if (const CanvasGroup* group = entity.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        opacity *= group->Alpha();
    }
    // Opacity is only multiplied on the way down, so nothing below could show again and the whole
    // branch is skipped.
    if (opacity <= 0.0f) {
        return;
    }
    const Component* focused = _focus.Get();
    for (const auto& c : entity.Components()) {
        auto* widget = dynamic_cast<Widget*>(c.get());
        if (!widget || !widget->IsActiveAndEnabled()) {
            continue;
        }
        widget->Draw(*_painter, rect, opacity);
        if (widget == focused) {
            _focusRect = rect;
            _focusDrawn = true;
        }
    }
    const ScrollView* view = entity.GetComponent<ScrollView>();
    const bool clip = view && view->IsActiveAndEnabled();
    // Pushed after the view's own widgets are drawn, so only its children are cut off. The same
    // flag decides the pop, which keeps the two paired.
    if (clip) {
        _painter->PushClip(rect);
    }
    for (Entity* child : entity.Children()) {
        DrawTree(*child, rect, scale, opacity);
    }
    if (clip) {
        _painter->PopClip();
    }
}

}  // namespace ink
