/*
 * Works out pixels per canvas unit from the screen size and keeps the list of enabled canvases.
 * The user scale is static, so one setting multiplies the factor of each canvas. OnEnable and
 * OnDisable add and remove the same pointer, which keeps Live current.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace ink {

float Canvas::ScaleFactor() const {
    const float w = float(Input::ScreenWidth()), h = float(Input::ScreenHeight());
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f || w <= 0 || h <= 0) {
        return _userScale;
    }
    const float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    const float byWidth = std::log2(w / _referenceResolution.x);
    const float byHeight = std::log2(h / _referenceResolution.y);
    // On a 3840 by 1080 screen with the default reference, byWidth is 1 and byHeight 0, so a match
    // of 0.5 gives exp2(0.5), about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match) * _userScale;
}

void Canvas::SetUserScale(float scale) {
    // A clamp alone would let NaN through, hence the separate test.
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
        .Field("sortOrder", &Canvas::_sortOrder);
}

}  // namespace ink
