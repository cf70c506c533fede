/*
 * Fades a canvas group in from clear, starting over each time the component is enabled.
 */
#include "game/services/FadeOutPrivacy.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

void FadeOutPrivacy::OnEnable() {
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(0.0f);
    }
}

void FadeOutPrivacy::Update() {
    if (_canvasGroup) {
        // Adds the frame's seconds to the alpha: 0.95 plus a 0.1 second frame is capped at 1.
        _canvasGroup->SetAlpha(std::min(1.0f, _canvasGroup->Alpha() + ink::Time::DeltaTime()));
    }
}

void FadeOutPrivacy::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<FadeOutPrivacy>("FadeOutPrivacy")
        .Field("_canvasGroup", &FadeOutPrivacy::_canvasGroup);
}
