#pragma once

#include <string>

namespace ink {

class World;

// An engine module that takes part in the frame (input, physics, animation, rendering, ...).
// The world calls every system at its fixed place in the frame order, in the order the systems
// were added.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;

    // 1. Sample this frame's input.
    virtual void BeginFrame(World& world) {}
    // 3. After every component's FixedUpdate of one fixed step: step the simulation and deliver
    //    what it produced (trigger callbacks).
    virtual void FixedStep(World& world, float dt) {}
    // 6. Sample animation.
    virtual void Animate(World& world, float dt) {}
    // 8. Draw (windowed only).
    virtual void Render(World& world) {}
    // After a scene load, single or additive, once its objects exist.
    virtual void SceneLoaded(World& world, const std::string& name, bool additive) {}
};

}  // namespace ink
