/*
 * Advances the registered clip animations and then the animators, gathering their events in one
 * shared list that is dispatched last. Animate first records where the viewpoint is and faces,
 * because each clip gets this system while advancing and FramesPerPose answers from that record.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/core/Entity.h"
#include "engine/core/Profile.h"
#include "engine/core/World.h"

namespace ink {
namespace {

template <class T>
void AddOnce(std::vector<Handle<T>>& list, T& item) {
    // A linear search keeps a component that is added twice from being advanced twice a frame.
    if (std::find(list.begin(), list.end(), Handle<T>(&item)) == list.end()) {
        list.emplace_back(&item);
    }
}

template <class T>
void RemoveItem(std::vector<Handle<T>>& list, T& item) {
    std::erase(list, Handle<T>(&item));
}

}  // namespace

void AnimationSystem::Add(ClipAnimation& animation) {
    AddOnce(_animations, animation);
    const int frame = animation.GetWorld().Time().frameCount;
    if (frame != _addedFrame) {
        _addedFrame = frame;
        _addedInFrame = 0;
    }
    // Clips added in the same frame get delays 0, 1, 2 and so on, wrapping at POSE_FRAMES_MOST, so
    // their poses don't all fall on the same frames.
    animation.DelayPoses(_addedInFrame++ % POSE_FRAMES_MOST);
}
void AnimationSystem::Remove(ClipAnimation& animation) {
    RemoveItem(_animations, animation);
}
void AnimationSystem::Add(Animator& animator) {
    AddOnce(_animators, animator);
}
void AnimationSystem::Remove(Animator& animator) {
    RemoveItem(_animators, animator);
}

void AnimationSystem::SetViewpoint(Entity& viewpoint) {
    _viewpoint = &viewpoint;
}

void AnimationSystem::ClearViewpoint(const Entity& viewpoint) {
    // A viewpoint that has already been replaced must not clear its successor.
    if (_viewpoint.Get() == &viewpoint) {
        _viewpoint = nullptr;
    }
}

// Without an active viewpoint every figure is posed each frame.
int AnimationSystem::FramesPerPose(const glm::vec3& position) const {
    if (!_hasView) {
        return 1;
    }
    const glm::vec3 away = position - _viewFrom;
    // Being behind outranks being near, so this test comes before the distance ones.
    if (glm::dot(away, _viewForward) < -BEHIND_VIEW) {
        return POSE_FRAMES_MOST;
    }
    // Squared distances compare the same and need no square root.
    const float distance2 = glm::dot(away, away);
    if (distance2 <= NEAR_FIGURE * NEAR_FIGURE) {
        return 1;
    }
    return distance2 <= FAR_FIGURE * FAR_FIGURE ? 2 : POSE_FRAMES_MOST;
}

void AnimationSystem::Animate(World& world, float dt) {
    const Entity* viewpoint = _viewpoint.Get();
    _hasView = viewpoint && viewpoint->ActiveInHierarchy();
    if (_hasView) {
        _viewFrom = viewpoint->GetTransform().Position();
        _viewForward = viewpoint->GetTransform().Forward();
    }
    Advance(world, dt);
    // Dispatching after both loops lets a called method add or remove components without
    // disturbing the iteration.
    AnimationTargets::Dispatch(_events);
}

void AnimationSystem::Advance(World& world, float dt) {
    const Profile::Scope profile(Profile::Part::Animation);
    for (const Handle<ClipAnimation>& h : _animations) {
        if (ClipAnimation* animation = h.Get()) {
            animation->Advance(dt, *this, _events);
        }
    }
    const float unscaled = world.Time().unscaledDeltaTime;
    for (const Handle<Animator>& h : _animators) {
        if (Animator* animator = h.Get()) {
            animator->Advance(animator->UnscaledTime() ? unscaled : dt, _events);
        }
    }
}

}  // namespace ink
