#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Animator;
class TypeRegistry;
}  // namespace ink

// Holds an animation back until something enters its volume, then lets it run once.
class AnimationTrigger : public ink::Component {
public:
    void OnTriggerEnter(ink::Collider& other) override;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    ink::Handle<ink::Animator> _animator;
};
