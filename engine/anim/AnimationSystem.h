#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/anim/AnimationTargets.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldSystem.h"

namespace ink {

class Animator;
class ClipAnimation;
class Entity;

// Samples every enabled ClipAnimation and Animator in the frame's animation step, then calls the
// clip events that came due. Components sign themselves in when enabled and out when disabled.
//
// Figures (clip animations that move rig bones alone) far from the viewpoint, or behind it, are
// posed every few frames instead of every frame; their clip times and events still advance
// every frame, so whatever the game reads of a clip is exact. How often a figure is posed
// depends only on where it and the viewpoint's entity are, which a headless and a windowed run
// of the same input share whatever the window's shape, so a run's state repeats exactly. Hit
// boxes and shots start from a figure's root; whatever reads a bone's place calls
// ClipAnimation::Pose first, which gives the pose posing every frame would have.
class AnimationSystem : public WorldSystem {
public:
    // Up to this far (metres) from the viewpoint a figure is posed every frame, up to FAR_FIGURE
    // every second frame, beyond it every POSE_FRAMES_MOST-th.
    static constexpr float NEAR_FIGURE = 15.0f;
    static constexpr float FAR_FIGURE = 30.0f;
    // A figure this far behind the viewpoint's plane is out of any view it gives.
    static constexpr float BEHIND_VIEW = 2.0f;
    static constexpr int POSE_FRAMES_MOST = 4;

    void Animate(World& world, float dt) override;

    void Add(ClipAnimation& animation);
    void Remove(ClipAnimation& animation);
    void Add(Animator& animator);
    void Remove(Animator& animator);

    // The entity the picture is seen from (the main camera's), looking along its forward.
    // Without one every figure is posed every frame.
    void SetViewpoint(Entity& viewpoint);
    // Forgets the viewpoint if it is this entity.
    void ClearViewpoint(const Entity& viewpoint);
    // Frames from one pose of a figure at `position` (world) to its next, as of this frame's
    // animation step: 1 near the viewpoint or without one.
    int FramesPerPose(const glm::vec3& position) const;

private:
    // Samples every clip and animator, collecting the events that came due.
    void Advance(World& world, float dt);

    std::vector<Handle<ClipAnimation>> _animations;
    std::vector<Handle<Animator>> _animators;
    std::vector<PendingAnimationEvent> _events;

    Handle<Entity> _viewpoint;
    bool _hasView = false;
    glm::vec3 _viewFrom{0.0f};
    glm::vec3 _viewForward{0.0f, 0.0f, 1.0f};

    // Figures that start in one frame (a wave) are spread over the frames between poses.
    int _addedFrame = -1;
    int _addedInFrame = 0;
};

}  // namespace ink
