/*
 * Fades a covering image out over the scene and then removes the entity that carries it. The
 * progress lives in the image's own alpha, so no separate timer is kept.
 */
#include "game/flow/UILoading.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

void UILoading::Start() {
    if (!_image) {
        ink::Log::Error("UILoading on \"", GetEntity().Name(), "\" has no image to cover with.");
        return;
    }
    _image->SetColor(glm::vec4(1.0f));
}

void UILoading::Update() {
    if (!_image || ink::Time::TimeSinceLevelLoad() <= _delay) {
        return;
    }
    const float alpha = _image->Color().a - ink::Time::DeltaTime();
    _image->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, alpha));
    // The test is strictly below zero, so a frame that lands exactly on 0 waits one more.
    if (_image->Color().a < 0.0f) {
        GetWorld().Destroy(&GetEntity());
    }
}

void UILoading::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<UILoading>("UILoading")
        .Field("_image", &UILoading::_image)
        .Field("_delay", &UILoading::_delay);
}
