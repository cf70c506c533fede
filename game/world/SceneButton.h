#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Animator;
class AudioSource;
class MeshRenderer;
class TypeRegistry;
}  // namespace ink
class SceneButtonActivator;

// A floor button: the first collider to step on it presses it (animation, sound, red lamp to
// green) and sets off its activator. It works once: the component removes itself.
class SceneButton : public ink::Component {
public:
    // What it sets off, for a button put together in code; content names it in `_activator`.
    void SetActivator(SceneButtonActivator* activator);
    void OnTriggerEnter(ink::Collider& other) override;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    ink::Handle<ink::Animator> _button;
    ink::Handle<SceneButtonActivator> _activator;
    ink::Handle<ink::AudioSource> _audio;
    ink::Handle<ink::MeshRenderer> _rendererRed;
    ink::Handle<ink::MeshRenderer> _rendererGreen;
    bool _pressed = false;
};
