#pragma once

#include "engine/core/Handle.h"
#include "game/world/SceneButtonActivator.h"

namespace ink {
class Animator;
}

// Opens a gate when its floor button is pressed.
class GateActivator : public SceneButtonActivator {
public:
    void OnPress() override;

    static void RegisterType(ink::TypeRegistry& registry);

private:
    ink::Handle<ink::Animator> _animator;
};
