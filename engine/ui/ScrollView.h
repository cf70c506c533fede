#pragma once

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UIRect.h"

namespace ink {

class TypeRegistry;

// A window onto a larger `content` rectangle that a touch drags (also one that began on a
// button inside and then moved). Children are drawn and hit only inside the view. The content
// is kept covering the view: it never scrolls past its ends. Content fields: `content` (the
// UIRect that moves), `horizontal`, `vertical`, `color` (background).
class ScrollView : public PointerTarget {
public:
    UIRect* Content() const { return _content.Get(); }
    void SetContent(UIRect* content) { _content = content; }
    // Moves the content by `pixels` on the screen, then keeps it covering the view.
    void ScrollBy(const glm::vec2& pixels);

    void OnPointerDown(const glm::vec2& position, const ScreenRect& rect) override;
    void OnPointerMove(const glm::vec2& position, const ScreenRect& rect, bool inside) override;

    void Draw(UIPainter& painter, const ScreenRect& rect, float opacity) override;
    static void RegisterType(TypeRegistry& registry);

private:
    Handle<UIRect> _content;
    bool _horizontal = false;
    bool _vertical = true;
    glm::vec4 _color{0.0f};
    glm::vec2 _last{0.0f};
};

}  // namespace ink
