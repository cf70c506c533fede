#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace ink {

class TypeRegistry;

// Where new particles start: at the emitter, inside a sphere or box of `shapeRadius`, or on a
// disc of that radius across the emitter's forward (a cone's mouth).
enum class ParticleShape { Point, Sphere, Cone, Box };

struct Particle {
    glm::vec3 position{0.0f};  // world space, or emitter space without `worldSpace`
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float sizeFactor = 1.0f;  // a per-particle variation of the size curve
};

// CPU-simulated particles, drawn as camera-facing quads. Simulation runs in Update on scaled
// time, headless too, so game logic that asks about emission sees the same thing everywhere.
// It draws from its own generator, never the engine's, so effects never shift a seeded run;
// the seed comes from its world, so every world repeats the effects of the last.
//
// Content fields: `emitting` (rate emission on), `playOnEnable` (burst when enabled), `rate`
// (particles per second), `burstCount` (emitted at each Play), `duration` (seconds of rate emission
// per Play, 0 = endless), `lifetime`, `lifetimeRandom` and `speedRandom` (fractions), `speed`,
// `spread` (half angle of the cone around forward, degrees; 180 = all directions), `shape`,
// `shapeRadius`, `gravity` (multiples of 9.81 m/s^2 down), `drag`, `startSize`, `endSize`,
// `sizeRandom`, `startColor`, `endColor` (colour and size go linearly over each particle's life),
// `maxParticles`, `worldSpace`, `additive`, `round`, `destroyWhenDone` (destroy the entity once
// emission has ended and the last particle died).
class ParticleSystem : public Component {
public:
    static constexpr float GRAVITY = 9.81f;

    // Restarts: the burst, then rate emission for `duration`.
    void Play();
    // Ends emission; live particles finish their lives.
    void Stop();
    // Emits `count` particles now, emission on or not.
    void Emit(int count);
    // Turns rate emission on or off without a burst ("emission enabled").
    void SetEmission(bool on);
    bool IsEmitting() const { return _emitting; }
    // Removes every live particle.
    void Clear() { _particles.clear(); }
    // Emitting at a rate, or particles still alive.
    bool IsAlive() const { return (_emitting && _rate > 0.0f) || !_particles.empty(); }

    const std::vector<Particle>& Particles() const { return _particles; }
    size_t ParticleCount() const { return _particles.size(); }
    bool WorldSpace() const { return _worldSpace; }
    bool Additive() const { return _additive; }
    bool Round() const { return _round; }
    // Size and colour of a particle now.
    float SizeOf(const Particle& p) const;
    glm::vec4 ColorOf(const Particle& p) const;

    void SetRate(float perSecond) { _rate = perSecond; }
    float Rate() const { return _rate; }
    const glm::vec4& StartColor() const { return _startColor; }
    const glm::vec4& EndColor() const { return _endColor; }
    void SetStartColor(const glm::vec4& c) { _startColor = c; }
    void SetEndColor(const glm::vec4& c) { _endColor = c; }

    // Runs the simulation by `dt` seconds (Update does this with the frame time).
    void Simulate(float dt);

    static void RegisterType(TypeRegistry& registry);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Spawn();

    bool _emitting = true;
    bool _playOnEnable = true;
    float _rate = 10.0f;
    int _burstCount = 0;
    float _duration = 0.0f;
    float _lifetime = 1.0f;
    float _lifetimeRandom = 0.0f;
    float _speed = 5.0f;
    float _speedRandom = 0.0f;
    float _spread = 25.0f;
    ParticleShape _shape = ParticleShape::Cone;
    float _shapeRadius = 0.0f;
    float _gravity = 0.0f;
    float _drag = 0.0f;
    float _startSize = 0.2f;
    float _endSize = 0.2f;
    float _sizeRandom = 0.0f;
    glm::vec4 _startColor{1.0f};
    glm::vec4 _endColor{1.0f, 1.0f, 1.0f, 0.0f};
    int _maxParticles = 200;
    bool _worldSpace = true;
    bool _additive = false;
    bool _round = true;
    bool _destroyWhenDone = false;

    std::vector<Particle> _particles;
    float _emitDebt = 0.0f;     // fractional particles owed by the rate
    float _emittingFor = 0.0f;  // seconds since Play
    bool _everEmitted = false;
    RandomGenerator _random;
};

}  // namespace ink
