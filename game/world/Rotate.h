#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// Spins its object about its own axes at `_vector` degrees per second.
class Rotate : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Update() override;

private:
    glm::vec3 _vector{0.0f};
};
