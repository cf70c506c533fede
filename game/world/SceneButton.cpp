/*
 * Plays out a single button press: Start lights the red lamp, and the first collider to enter runs
 * the animation, the activator, the sound and the lamp change. The handles are optional, and an
 * empty one just skips its step.
 */
#include "game/world/SceneButton.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/SceneButtonActivator.h"

namespace {

void Show(const ink::Handle<ink::MeshRenderer>& renderer, bool shown) {
    if (renderer) {
        renderer->SetEnabled(shown);
    }
}

}  // namespace

void SceneButton::SetActivator(SceneButtonActivator* activator) {
    _activator = activator;
}

void SceneButton::Start() {
    Show(_rendererRed, true);
    Show(_rendererGreen, false);
}

void SceneButton::OnTriggerEnter(ink::Collider& other) {
    // Removing the component takes effect at the end of the frame; a second collider entering
    // in the same step must not press it again.
    if (_pressed) {
        return;
    }
    // Set before the activator runs, so nothing OnPress causes can press the button a second time.
    _pressed = true;
    if (_button) {
        _button->Play("Press", 0);
    }
    if (_activator) {
        _activator->OnPress();
    }
    if (_audio) {
        _audio->Play();
    }
    Show(_rendererRed, false);
    Show(_rendererGreen, true);
    // Only this component goes; the object stays, with its green lamp showing.
    GetWorld().Destroy(this);
}

void SceneButton::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<SceneButton>("SceneButton")
        .Field("_button", &SceneButton::_button)
        .Field("_activator", &SceneButton::_activator)
        .Field("_audio", &SceneButton::_audio)
        .Field("_rendererRed", &SceneButton::_rendererRed)
        .Field("_rendererGreen", &SceneButton::_rendererGreen);
}
