#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"

// How the match flow's log lines show a component it found: "Arena (EnemySpawner)", or nothing
// when none was found.
inline std::string ObjectText(const ink::Component* component) {
    if (!component) {
        return {};
    }
    const std::string type = component->Type() ? component->Type()->name : "Component";
    return component->GetEntity().Name() + " (" + type + ")";
}
