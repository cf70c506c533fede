#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace ink {

class TypeRegistry;

// The root of a widget tree: it covers the whole screen and scales its canvas units to pixels
// so a layout made for `referenceResolution` fits any screen. `matchWidthOrHeight` picks what
// is kept: 0 the width, 1 the height, between them a blend (in log space, so 4:3 and 21:9 err
// by the same factor either way). Canvases draw in `sortOrder`, higher on top.
class Canvas : public Component {
public:
    float ScaleFactor() const;
    // The player's own enlargement of every canvas (1 = as laid out).
    static float UserScale() { return _userScale; }
    static void SetUserScale(float scale);
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    const glm::vec2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const glm::vec2& size) { _referenceResolution = size; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }

    // Every enabled canvas on an active entity, in every world, in the order they were made:
    // the widgets are drawn and touched each frame, so finding them must not mean a search.
    static const std::vector<Canvas*>& Live() { return _live.Items(); }

    static void RegisterType(TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    inline static Registry<Canvas> _live;

    glm::vec2 _referenceResolution{1920.0f, 1080.0f};
    float _matchWidthOrHeight = 0.5f;
    int _sortOrder = 0;
    inline static float _userScale = 1.0f;
};

}  // namespace ink
