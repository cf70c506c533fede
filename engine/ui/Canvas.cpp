/*
 * Works out how many pixels a canvas unit covers and keeps the list of live canvases. LayoutScale
 * fits the reference resolution to the screen, AppliedUserScale bounds the player's scale by the
 * size limits, and ScaleFactor multiplies the two. Results are computed from the current screen
 * size on each call, so a resize needs no update.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace ink {

namespace {

glm::vec2 ScreenSize() {
    return {float(Input::ScreenWidth()), float(Input::ScreenHeight())};
}

}  // namespace

float Canvas::LayoutScale() const {
    const glm::vec2 screen = ScreenSize();
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f || screen.x <= 0 ||
        screen.y <= 0) {
        return 0.0f;
    }
    const float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    const float byWidth = std::log2(screen.x / _referenceResolution.x);
    const float byHeight = std::log2(screen.y / _referenceResolution.y);
    // A 1920x1080 reference on a 3840x1080 screen gives logarithms 1 and 0; a match of 0.5 yields
    // 2^0.5, about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

float Canvas::ScaleFactor() const {
    const float layout = LayoutScale();
    return layout > 0.0f ? layout * AppliedUserScale() : _userScale;
}

float Canvas::AppliedUserScale() const {
    const float layout = LayoutScale();
    if (layout <= 0.0f) {
        return _userScale;
    }
    // The screen in canvas units at the player's scale 1; a scale s divides it by s.
    const glm::vec2 units = ScreenSize() / layout;
    // With 1920 units across, a minimum of 1600 caps the scale at 1.2 and a maximum of 2400 raises
    // it to at least 0.8.
    float lowest = 0.0f, highest = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 2; ++axis) {
        if (_minimumSize[axis] > 0.0f) {
            highest = std::min(highest, units[axis] / _minimumSize[axis]);
        }
        if (_maximumSize[axis] > 0.0f) {
            lowest = std::max(lowest, units[axis] / _maximumSize[axis]);
        }
    }
    // The upper bound comes last, so it wins when the limits conflict.
    return std::min(std::max(_userScale, lowest), highest);
}

void Canvas::SetUserScale(float scale) {
    // NaN would pass through clamp unchanged, so it is caught first.
    _userScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 2.0f) : 1.0f;
}

void Canvas::OnEnable() {
    _live.Add(this);
}

void Canvas::OnDisable() {
    _live.Remove(this);
}

void Canvas::RegisterType(TypeRegistry& registry) {
    registry.Add<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::_referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Field("minimumSize", &Canvas::_minimumSize)
        .Field("maximumSize", &Canvas::_maximumSize)
        .Field("sortOrder", &Canvas::_sortOrder);
}

}  // namespace ink
