/*
 * Passes a component's requests on to its entity and world, which do the work. Apart from
 * SetEnabled, these methods need the entity that Entity::Attach sets, so a component's constructor
 * can't call them.
 */
#include "engine/core/Component.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"

namespace ink {

Transform& Component::GetTransform() const {
    return _entity->GetTransform();
}
World& Component::GetWorld() const {
    return _entity->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // The new flag is kept even when no hook may run now. `_awoken` is tested before `_entity`,
    // which is still null on a component not yet attached.
    if (_destroyed || !_awoken || !_entity->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        GetWorld().EnableComponent(*this);
    } else {
        GetWorld().DisableComponent(*this);
    }
}

void Component::Invoke(const std::string& method, float delay) {
    GetWorld().ScheduleCall(*this, method, delay, 0.0f, false);
}

void Component::InvokeRepeating(const std::string& method, float firstDelay, float every) {
    GetWorld().ScheduleCall(*this, method, firstDelay, every, true);
}

void Component::CancelInvoke() {
    GetWorld().CancelCalls(*this, {});
}
void Component::CancelInvoke(const std::string& method) {
    GetWorld().CancelCalls(*this, method);
}
bool Component::IsInvoking(const std::string& method) const {
    return GetWorld().HasCall(*this, method);
}

}  // namespace ink
