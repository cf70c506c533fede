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
//
// The player's own scale (UserScale) grows or shrinks the widgets only as far as the layout
// holds: `minimumSize` is the room in canvas units the layout needs (the screen never shows
// fewer, so nothing runs off it or into its neighbour) and `maximumSize` the most it spreads
// over (so pinned corners do not drift apart and text does not shrink away). A 0 leaves that
// bound off. Where both cannot hold, fitting on the screen wins.
class Canvas : public Component {
public:
    float ScaleFactor() const;
    // The player's scale as this canvas applies it on the current screen.
    float AppliedUserScale() const;
    // The player's own enlargement of every canvas (1 = as laid out).
    static float UserScale() { return _userScale; }
    static void SetUserScale(float scale);
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    const glm::vec2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const glm::vec2& size) { _referenceResolution = size; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    void SetSizeLimits(const glm::vec2& minimum, const glm::vec2& maximum) {
        _minimumSize = minimum;
        _maximumSize = maximum;
    }

    // Every enabled canvas on an active entity, in every world, in the order they were made:
    // the widgets are drawn and touched each frame, so finding them must not mean a search.
    static const std::vector<Canvas*>& Live() { return _live.Items(); }

    static void RegisterType(TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Pixels per canvas unit at the player's scale 1; 0 while the screen has no size.
    float LayoutScale() const;

    inline static Registry<Canvas> _live;

    glm::vec2 _referenceResolution{1920.0f, 1080.0f};
    float _matchWidthOrHeight = 0.5f;
    glm::vec2 _minimumSize{0.0f};
    glm::vec2 _maximumSize{0.0f};
    int _sortOrder = 0;
    inline static float _userScale = 1.0f;
};

}  // namespace ink
