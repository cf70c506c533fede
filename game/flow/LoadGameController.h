#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// Lets a location or level scene be opened on its own (while building it, say): with no host
// around, it loads the host, which then brings this scene back in additively.
class LoadGameController : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    // The level number or location index this scene stands for.
    int32_t _levelIndex = 1;
};
