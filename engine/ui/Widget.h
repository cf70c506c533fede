#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace ink {

class UIPainter;

// A component that draws in its entity's screen rectangle. UISystem draws the widgets of each
// canvas parents first, then children, in the order of the entity's components.
class Widget : public Component {
public:
    // `opacity` is that of the canvas groups above, to multiply into every colour.
    virtual void Draw(UIPainter& painter, const ScreenRect& rect, float opacity) = 0;
};

}  // namespace ink
