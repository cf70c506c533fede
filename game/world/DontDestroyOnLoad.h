#pragma once

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// Keeps its object (the music, say) alive through scene changes.
class DontDestroyOnLoad : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;
};
