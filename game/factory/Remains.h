#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Rigidbody;
class TypeRegistry;
}  // namespace ink

// What the dead leave behind (a ragdoll, a dropped weapon), kept from piling up in the physics.
// It falls as it always did; once its bodies have come to rest, or SETTLE_TIME after it appeared
// at the latest, they are frozen where they fell: still hit by shots and walked through as
// before, but no longer simulated. At the end of its life it sinks into the ground and goes,
// and when more than MAX_LYING remains lie about the oldest sink first.
class Remains : public ink::Component {
public:
    static constexpr size_t MAX_LYING = 24;
    static constexpr float SETTLE_TIME = 4.0f;
    static constexpr float REST_SPEED = 0.2f;  // metres a second
    static constexpr float REST_SPIN = 0.8f;   // radians a second
    static constexpr float REST_TIME = 0.5f;   // at rest that long counts as settled
    static constexpr float SINK_TIME = 1.0f;
    static constexpr float SINK_DEPTH = 0.8f;

    float life = 15.0f;

    bool Settled() const { return _settled; }
    bool Sinking() const { return _sinking; }
    // Starts the last second of its life now.
    void Sink();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool AtRest() const;
    void Settle();

    float _age = 0.0f;
    float _restFor = 0.0f;
    float _sinkLeft = 0.0f;
    bool _settled = false;
    bool _sinking = false;

    // Every remains in play, oldest first.
    inline static std::vector<ink::Handle<Remains>> _lying;
};
