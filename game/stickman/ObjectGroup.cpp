/*
 * Applies one on/off state to a list of objects, skipping empty handles, and remembers it.
 */
#include "game/stickman/ObjectGroup.h"

#include "engine/core/TypeRegistry.h"

void ObjectGroup::SetObjectGroupEnabled(bool isEnabled) {
    _isActive = isEnabled;
    for (const ink::Handle<ink::Entity>& object : _objects) {
        if (object) {
            object->SetActive(isEnabled);
        }
    }
}

// Applies the registered default through the same setter, replacing any state set before Start.
void ObjectGroup::Start() {
    SetObjectGroupEnabled(_onByDefault);
}

void ObjectGroup::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<ObjectGroup>("ObjectGroup")
        .Field("_objects", &ObjectGroup::_objects)
        .Field("_onByDefault", &ObjectGroup::_onByDefault);
}
