/*
 * Simulates one emitter's particles on the CPU. Update passes the frame time to Simulate, which
 * ages, moves and removes live particles and then emits new ones through Spawn. Bursts reach Spawn
 * through Emit, while rate emission carries its fractional remainder in `_emitDebt` from step to
 * step. The random draws come from one generator seeded in Awake, so adding or reordering draws in
 * Spawn changes how a seeded effect looks.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace ink {

namespace {

// A unit vector inside the cone of half angle `spread` degrees around +Z.
glm::vec3 ConeDirection(RandomGenerator& r, float spreadDegrees) {
    // At 180 the cosine is -1 and directions cover the whole sphere, which the Sphere shape in
    // Spawn relies on; at 0 the result is exactly +Z.
    const float spread = glm::radians(std::clamp(spreadDegrees, 0.0f, 180.0f));
    // Uniform over the cap: cos(theta) uniform in [cos(spread), 1].
    const float cosTheta = 1.0f - r.Value() * (1.0f - std::cos(spread));
    // Rounding can push the difference slightly below zero, and the square root would then give
    // NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = r.Value() * glm::two_pi<float>();
    return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

}  // namespace

void ParticleSystem::Awake() {
    _random.Seed(GetWorld().NextEffectSeed());
}

void ParticleSystem::OnEnable() {
    // Rate emission stays as content or code left it, so an effect that starts switched off
    // (shells until the gun fires) stays off.
    if (_playOnEnable) {
        // Unlike Play, this leaves `_emitting` and the owed fraction in `_emitDebt` as they were.
        _emittingFor = 0.0f;
        Emit(_burstCount);
    }
}

void ParticleSystem::Play() {
    _emittingFor = 0.0f;
    _emitDebt = 0.0f;
    // With a rate of zero Play is a pure burst and does not count as emitting.
    _emitting = _rate > 0.0f;
    Emit(_burstCount);
}

void ParticleSystem::Stop() {
    _emitting = false;
}

void ParticleSystem::SetEmission(bool on) {
    // The clock restarts only on a change from off to on, so passing true every frame does not
    // stretch `duration`.
    if (on && !_emitting) {
        _emittingFor = 0.0f;
    }
    _emitting = on;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        Spawn();
    }
}

void ParticleSystem::Spawn() {
    // At the cap new particles are dropped rather than replacing old ones, and a dropped one does
    // not set `_everEmitted`.
    if (int(_particles.size()) >= _maxParticles) {
        return;
    }
    _everEmitted = true;
    Particle p;
    glm::vec3 local(0.0f);
    switch (_shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Sphere: {
            const glm::vec3 d = ConeDirection(_random, 180.0f);
            // The cube root spreads points evenly through the volume: half the radius encloses an
            // eighth of it, and 0.125 maps to 0.5. Without it they would crowd the centre.
            local = d * (_shapeRadius * std::cbrt(_random.Value()));
            break;
        }
        case ParticleShape::Cone: {
            const float a = _random.Value() * glm::two_pi<float>();
            // The square root does the same for a disc's area: 0.25 maps to half the radius.
            const float r = _shapeRadius * std::sqrt(_random.Value());
            local = {r * std::cos(a), r * std::sin(a), 0.0f};
            break;
        }
        case ParticleShape::Box:
            // `_shapeRadius` is half the edge here, so 2 gives a box 4 wide.
            local = glm::vec3(_random.Range(-1.0f, 1.0f), _random.Range(-1.0f, 1.0f),
                              _random.Range(-1.0f, 1.0f)) *
                    _shapeRadius;
            break;
    }
    const glm::vec3 dir = ConeDirection(_random, _spread);
    const float speed = _speed * (1.0f + _speedRandom * _random.Range(-1.0f, 1.0f));
    glm::vec3 velocity = dir * speed;
    // World-space particles take the emitter's pose at birth and do not follow it afterwards. The
    // velocity is only rotated, so the entity's scale does not change the speed.
    if (_worldSpace) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(local);
        velocity = t.Rotation() * velocity;
    } else {
        p.position = local;
    }
    p.velocity = velocity;
    // The floor keeps the divisions by lifetime in SizeOf and ColorOf away from zero.
    p.lifetime = std::max(0.01f, _lifetime * (1.0f + _lifetimeRandom * _random.Range(-1.0f, 1.0f)));
    p.sizeFactor = 1.0f + _sizeRandom * _random.Range(-1.0f, 1.0f);
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    glm::vec3 gravity(0.0f, -_gravity * GRAVITY, 0.0f);
    if (!_worldSpace) {
        // Gravity points down in the world, so it is turned into emitter space to match the local
        // velocities; otherwise a tilted emitter would tilt its gravity too.
        gravity = glm::inverse(GetTransform().Rotation()) * gravity;
    }
    // The floor stops strong drag from reversing motion: drag 20 over 0.1 s would give a factor of
    // -1.
    const float damping = std::max(0.0f, 1.0f - _drag * dt);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and `i` stays put, so the moved one is processed
            // next. Particle order is therefore not kept.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * damping;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emitting after the loop means new particles first age and move in the next step.
    if (_emitting) {
        _emittingFor += dt;
        _emitDebt += _rate * dt;
        // At rate 10 a step of 0.25 s owes 2.5 particles: two spawn and 0.5 carries over.
        while (_emitDebt >= 1.0f) {
            _emitDebt -= 1.0f;
            Spawn();
        }
        if (_duration > 0.0f && _emittingFor >= _duration) {
            _emitting = false;
        }
    }
}

void ParticleSystem::Update() {
    Simulate(GetWorld().Time().deltaTime);
    // `_everEmitted` keeps an effect that has not started yet from destroying its entity on its
    // first update.
    if (_destroyWhenDone && _everEmitted && !IsAlive() && !GetEntity().IsDestroying()) {
        GetWorld().Destroy(&GetEntity());
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Size 0.2 to 0.6 at half life is 0.4, and a factor of 1.5 makes it 0.6. A `sizeRandom` above
    // 1 can turn the factor negative, hence the floor.
    return std::max(0.0f, (_startSize + (_endSize - _startSize) * t) * p.sizeFactor);
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return _startColor + (_endColor - _startColor) * t;
}

void ParticleSystem::RegisterType(TypeRegistry& registry) {
    registry.AddEnum<ParticleShape>("ParticleShape", {{"Point", ParticleShape::Point},
                                                      {"Sphere", ParticleShape::Sphere},
                                                      {"Cone", ParticleShape::Cone},
                                                      {"Box", ParticleShape::Box}});
    registry.Add<ParticleSystem>("ParticleSystem")
        .Field("emitting", &ParticleSystem::_emitting)
        .Field("playOnEnable", &ParticleSystem::_playOnEnable)
        .Field("rate", &ParticleSystem::_rate)
        .Field("burstCount", &ParticleSystem::_burstCount)
        .Field("duration", &ParticleSystem::_duration)
        .Field("lifetime", &ParticleSystem::_lifetime)
        .Field("lifetimeRandom", &ParticleSystem::_lifetimeRandom)
        .Field("speed", &ParticleSystem::_speed)
        .Field("speedRandom", &ParticleSystem::_speedRandom)
        .Field("spread", &ParticleSystem::_spread)
        .Field("shape", &ParticleSystem::_shape)
        .Field("shapeRadius", &ParticleSystem::_shapeRadius)
        .Field("gravity", &ParticleSystem::_gravity)
        .Field("drag", &ParticleSystem::_drag)
        .Field("startSize", &ParticleSystem::_startSize)
        .Field("endSize", &ParticleSystem::_endSize)
        .Field("sizeRandom", &ParticleSystem::_sizeRandom)
        .Field("startColor", &ParticleSystem::_startColor)
        .Field("endColor", &ParticleSystem::_endColor)
        .Field("maxParticles", &ParticleSystem::_maxParticles)
        .Field("worldSpace", &ParticleSystem::_worldSpace)
        .Field("additive", &ParticleSystem::_additive)
        .Field("round", &ParticleSystem::_round)
        .Field("destroyWhenDone", &ParticleSystem::_destroyWhenDone)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Emit", &ParticleSystem::Emit)
        .Method("SetEmission", &ParticleSystem::SetEmission)
        .Method("Clear", &ParticleSystem::Clear);
}

}  // namespace ink
