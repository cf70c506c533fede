/*
 * Each instance moves from falling to settled to sinking and is then destroyed. Update drives this
 * by age and rest, while OnEnable can start the sinking of older instances early. Sink settles
 * first, so the bodies are frozen before the entity is moved down by hand. The shared `_lying`
 * list is filled in OnEnable and emptied in OnDisable, which makes its order the order of
 * enabling.
 */
#include "game/factory/Remains.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

void Remains::OnEnable() {
    // Empty handles must go first, because the count and the loop below dereference every entry.
    std::erase_if(_lying, [](const ink::Handle<Remains>& r) { return !r; });
    _lying.emplace_back(this);
    // Sinking ones do not count: with 25 others, the frontmost of them sinks, the count drops to
    // 24 and the loop stops.
    size_t lying = size_t(std::count_if(
        _lying.begin(), _lying.end(), [](const ink::Handle<Remains>& r) { return !r->_sinking; }));
    for (const ink::Handle<Remains>& r : _lying) {
        if (lying <= MAX_LYING) {
            break;
        }
        if (!r->_sinking) {
            r->Sink();
            --lying;
        }
    }
}

void Remains::OnDisable() {
    std::erase_if(_lying, [this](const ink::Handle<Remains>& r) { return !r || r.Get() == this; });
}

void Remains::Update() {
    const float dt = ink::Time::DeltaTime();
    _age += dt;
    if (!_settled) {
        // One frame of movement resets this to zero, so REST_TIME has to pass unbroken.
        _restFor = AtRest() ? _restFor + dt : 0.0f;
        if (_restFor >= REST_TIME || _age >= SETTLE_TIME) {
            Settle();
        }
    }
    // With a life of 15 and a SINK_TIME of 1, sinking starts at age 14.
    if (!_sinking && _age >= life - SINK_TIME) {
        Sink();
    }
    if (_sinking) {
        // The last step is cut to the time left, so the total drop stays SINK_DEPTH: frames of 0.3
        // s give steps of 0.3, 0.3, 0.3 and 0.1.
        const float step = std::min(dt, _sinkLeft);
        ink::Transform& t = GetTransform();
        t.SetPosition(t.Position() - glm::vec3(0.0f, SINK_DEPTH / SINK_TIME * step, 0.0f));
        _sinkLeft -= step;
        if (_sinkLeft <= 0.0f) {
            GetWorld().Destroy(&GetEntity());
        }
    }
}

void Remains::Sink() {
    if (_sinking) {
        return;
    }
    Settle();
    _sinking = true;
    _sinkLeft = SINK_TIME;
}

// An entity without rigidbodies counts as at rest.
bool Remains::AtRest() const {
    for (const ink::Rigidbody* body : GetEntity().GetComponentsInChildren<ink::Rigidbody>()) {
        if (glm::length(body->Velocity()) > REST_SPEED ||
            glm::length(body->AngularVelocity()) > REST_SPIN) {
            return false;
        }
    }
    return true;
}

void Remains::Settle() {
    if (_settled) {
        return;
    }
    _settled = true;
    for (ink::Rigidbody* body : GetEntity().GetComponentsInChildren<ink::Rigidbody>(true)) {
        body->Freeze();
    }
}

void Remains::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<Remains>("Remains").Field("life", &Remains::life);
}
