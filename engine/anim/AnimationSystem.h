#pragma once

#include <vector>

#include "engine/anim/AnimationTargets.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldSystem.h"

namespace ink {

class Animator;
class ClipAnimation;

// Samples every enabled ClipAnimation and Animator in the frame's animation step, then calls the
// clip events that came due. Components sign themselves in when enabled and out when disabled.
class AnimationSystem : public WorldSystem {
public:
    void Animate(World& world, float dt) override;

    void Add(ClipAnimation& animation);
    void Remove(ClipAnimation& animation);
    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    // Samples every clip and animator, collecting the events that came due.
    void Advance(World& world, float dt);

    std::vector<Handle<ClipAnimation>> _animations;
    std::vector<Handle<Animator>> _animators;
    std::vector<PendingAnimationEvent> _events;
};

}  // namespace ink
