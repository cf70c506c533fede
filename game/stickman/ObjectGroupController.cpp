/*
 * Shows the groups whose entity name equals the requested one, optionally hiding the whole list
 * first.
 */
#include "game/stickman/ObjectGroupController.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

void ObjectGroupController::SetObjectActive(const std::string& name) {
    if (_debug) {
        ink::Log::Debug("SetObjectActive ", name);
    }
    // Hiding is a separate pass before the search, so a match is never switched off again by a
    // later entry.
    if (_enableOnlyOne) {
        for (const ink::Handle<ObjectGroup>& group : _objects) {
            if (group) {
                group->SetObjectGroupEnabled(false);
            }
        }
    }
    // The search does not stop at the first match: for groups A, B and B, asking for B shows both
    // Bs.
    for (const ink::Handle<ObjectGroup>& group : _objects) {
        if (group && group->GetEntity().Name() == name) {
            group->SetObjectGroupEnabled(true);
            if (_debug) {
                ink::Log::Debug("found with name =  ", name);
            }
        }
    }
}

void ObjectGroupController::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<ObjectGroupController>("ObjectGroupController")
        .Field("_objects", &ObjectGroupController::_objects)
        .Field("_enableOnlyOne", &ObjectGroupController::_enableOnlyOne)
        .Field("_debug", &ObjectGroupController::_debug)
        .Method("SetObjectActive", &ObjectGroupController::SetObjectActive);
}
