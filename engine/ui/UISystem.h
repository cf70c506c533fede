#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/UIRect.h"

namespace ink {

class Component;
class Entity;
class InputField;
class PointerTarget;
class ScrollView;
class Selectable;
class UIPainter;

// Runs the widgets: at the start of each frame, right after input is sampled, touches go to
// the widget they began on, keyboard and gamepad move the focus and press the focused widget,
// typed text goes to the field being edited, and on-screen joysticks publish their axes. This
// part needs no window, so scripted input presses buttons headless. In the render step the
// canvases are drawn, when a painter exists, over the 3D picture.
//
// Focus: "Horizontal" / "Vertical" (arrows, WASD, d-pad, left stick) move it to the nearest
// selectable that way, Tab / Shift+Tab through all of them in order, "Submit" presses, and so
// does "Accept" while the focus ring shows. Back on a screen is Escape, "Cancel" or "Decline"
// (BackPressed), which the screens themselves act on. While an
// on-screen joystick is live those axes steer the player instead, and only Tab moves the focus;
// a direction still held when the joystick goes steers the focus only once let go.
// The first move with nothing focused focuses the first selectable. A touch hides the focus
// ring; a move or a component's Focus() shows it. A modal panel shown on top keeps touches and
// the focus to itself: a focus left below it (a screen that focused its own button as the
// dialog came up) moves to the dialog's first selected widget.
class UISystem : public WorldSystem {
public:
    static constexpr float NAVIGATE_THRESHOLD = 0.5f;  // axis travel that counts as a move
    static constexpr float REPEAT_DELAY = 0.4f;        // held move: first repeat, seconds
    static constexpr float REPEAT_EVERY = 0.15f;
    // Share of the screen height a touch moves before a scroll view takes it from a button.
    static constexpr float DRAG_FRACTION = 0.03f;

    UISystem();
    ~UISystem() override;

    // Draws with the GPU from now on; needs the OpenGL context current. False, logged, when
    // the widget renderer cannot start.
    bool InitGraphics();
    // Builds the draw lists each frame without submitting them (benchmarks).
    void InitCpuDrawing();
    void ShutdownGraphics();
    const UIPainter* Painter() const { return _painter.get(); }

    void BeginFrame(World& world) override;
    void Render(World& world) override;

    // Escape, "Cancel" or "Decline" went down this frame: back, on a screen. A pad's B
    // ("Decline") is also the grenade in a match, so only screens read it as back.
    static bool BackPressed();

    Selectable* Focused() const;
    // Null clears the focus. The ring shows, and a scroll view around the widget scrolls it
    // into sight.
    void SetFocus(Selectable* selectable);
    bool FocusVisible() const { return _focusVisible; }

    // A frame-rate readout in the top-left corner of every screen.
    void SetShowFrameRate(bool show) { _showFrameRate = show; }
    bool ShowsFrameRate() const { return _showFrameRate; }

    InputField* Editing() const;
    void SetEditing(InputField* field);
    // Text typed on the keyboard (the window reports it); goes to the field being edited.
    void TypeText(const std::string& text);

    // The widget a touch at `position` (pixels, bottom-left) would go to now, or null.
    PointerTarget* HitTest(World& world, const glm::vec2& position);

    // Every widget a touch can reach now, laid out for the screen as it is, in draw order (a
    // dialog hides what is below it): its rectangle as drawn, and the scroll view that clips
    // it, if any. What layout checks measure.
    struct Reachable {
        const PointerTarget* widget = nullptr;
        ScreenRect rect;
        const Component* scroll = nullptr;
    };
    std::vector<Reachable> ReachableNow(World& world);

    // Everything the focus ring covers (its dark edge included) around a widget drawn at
    // `rect` on a canvas of `canvasScale`: what must keep clear of a focusable widget.
    static ScreenRect FocusRingBounds(const ScreenRect& rect, float canvasScale);

private:
    struct Target {
        Handle<Component> widget;
        ScreenRect rect;           // as drawn
        ScreenRect hit;            // where a touch takes it
        Handle<Component> scroll;  // the scroll view it sits in, if any
    };
    struct Capture {
        Handle<Component> widget;
        Handle<Component> scroll;  // the scroll view around it, which may take the touch
        glm::vec2 start{0.0f};
    };
    struct Walk {
        float opacity = 1.0f;
        bool interactable = true;
        bool blocks = true;
        bool clipped = false;
        ScreenRect clip;
        Handle<Component> scroll;
    };

    void Collect(World& world);
    // The entity's rectangle inside its parent's; a canvas also sets the `scale` of its tree.
    static ScreenRect Place(const Entity& entity, const ScreenRect& parent, float& scale);
    void CollectTree(Entity& entity, const ScreenRect& parent, float scale, Walk walk);
    void DrawTree(Entity& entity, const ScreenRect& parent, float scale, float opacity);
    std::vector<Entity*> CanvasRoots(World& world) const;
    const Target* FindTarget(const Component* widget) const;
    static void ScrollIntoView(const Selectable& selectable);
    void HandleTouches();
    void HandleKeys(float unscaledDeltaTime, bool joystickLive);
    void Move(const glm::vec2& direction);
    void Step(int direction);

    std::unique_ptr<UIPainter> _painter;
    std::vector<Target> _targets;      // draw order; touches try the last first
    std::vector<Target> _selectables;  // focusable, in draw order
    std::map<int, Capture> _captures;  // by finger
    Handle<Component> _focus;
    bool _focusVisible = false;
    Handle<Component> _modal;  // the topmost modal panel shown, if any
    Handle<Component> _editing;
    glm::ivec2 _heldMove{0};
    bool _walking = false;  // the move axes steer the player, or did until let go
    float _repeatIn = 0.0f;
    ScreenRect _focusRect;
    bool _showFrameRate = false;
    float _frameTime = 1.0f / 60.0f;  // smoothed, for the readout
    bool _focusDrawn = false;
};

}  // namespace ink
