#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/stickman/ObjectGroup.h"

namespace ink {
class TypeRegistry;
}

// Picks groups by name: the weapon models of a stickman, or its arms poses.
class ObjectGroupController : public ink::Component {
public:
    // With `_enableOnlyOne` every other group is hidden first, so an unknown name hides them all.
    void SetObjectActive(const std::string& name);

    static void RegisterType(ink::TypeRegistry& registry);

private:
    std::vector<ink::Handle<ObjectGroup>> _objects;
    bool _enableOnlyOne = true;
    bool _debug = false;
};
