#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"

namespace ink {
class TypeRegistry;
}

// Keeps its object turned toward the player about the vertical axis only.
class LookAtStickman : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;
    void Update() override;

private:
    ink::Handle<ink::Entity> _target;
};
