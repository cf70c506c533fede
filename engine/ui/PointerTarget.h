#pragma once

#include <glm/glm.hpp>

#include "engine/ui/Widget.h"

namespace ink {

// A widget that takes touches (and the mouse, which is a touch). A touch that begins inside it
// belongs to it until it ends, wherever it moves. Positions are screen pixels, bottom-left.
class PointerTarget : public Widget {
public:
    // Whether a touch beginning inside may be taken now.
    virtual bool AcceptsPointer() const { return true; }
    // Smallest side, in screen heights, of the area a touch hits: small widgets still get a
    // finger-sized target. 0 for areas that are only what they show.
    virtual float MinimumTouchFraction() const { return 0.0f; }

    virtual void OnPointerDown(const glm::vec2& position, const ScreenRect& rect) {}
    virtual void OnPointerMove(const glm::vec2& position, const ScreenRect& rect, bool inside) {}
    virtual void OnPointerUp(const glm::vec2& position, const ScreenRect& rect, bool inside) {}
    // The touch was taken away (canceled, or handed to a scroll view).
    virtual void OnPointerCancel() {}
};

}  // namespace ink
