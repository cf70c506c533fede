/*
 * Keeps lists of handles to the active animation components and drives them each time Animate is
 * called. Advance moves every live component on, ClipAnimations before Animators, while they add
 * due events to one shared queue. Dispatch then calls the handlers and empties the queue, so a
 * handler that signs components in or out does not disturb the loops over the lists.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/core/Profile.h"
#include "engine/core/World.h"

namespace ink {
namespace {

template <class T>
void AddOnce(std::vector<Handle<T>>& list, T& item) {
    // Signing in twice must not add a second entry, or the component would advance twice per
    // frame.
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

void AnimationSystem::Animate(World& world, float dt) {
    Advance(world, dt);
    AnimationTargets::Dispatch(_events);
}

void AnimationSystem::Advance(World& world, float dt) {
    const Profile::Scope profile(Profile::Part::Animation);
    for (const Handle<ClipAnimation>& h : _animations) {
        if (ClipAnimation* animation = h.Get()) {
            animation->Advance(dt, _events);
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
