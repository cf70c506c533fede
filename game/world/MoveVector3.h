#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// Slides its object along its own axes at `_vector` units per second.
class MoveVector3 : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Update() override;

private:
    glm::vec3 _vector{0.0f};
};
