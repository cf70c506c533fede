#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Rigidbody;
class TypeRegistry;
}  // namespace ink

// Gives a body one random push when it starts, always somewhat backwards: shells, debris.
class AddRandomForce : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    ink::Handle<ink::Rigidbody> _rigidbody;
    int _force = 0;
};
