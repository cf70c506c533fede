#pragma once

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// Keeps a sprite turned toward the main camera.
class Billboard : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Update() override;
};
