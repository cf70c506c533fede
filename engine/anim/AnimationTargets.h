#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"

namespace ink {

// One clip track tied to the entity (and, for a field track, the component) it moves.
struct TrackBinding {
    const AnimationClip::Track* track = nullptr;
    size_t target = 0;  // index into AnimationTargets
    Handle<Component> component;
};

// A clip event that came due during sampling; it is called once every component is sampled, so
// a handler that plays, stops or destroys things never runs in the middle of a sampling pass.
struct PendingAnimationEvent {
    Handle<Entity> receiver;
    AnimationClipRef clip;  // keeps `event` alive
    const AnimationEvent* event = nullptr;
};

// The entities one animation component moves, under its root, with the rest pose each had when
// it was first bound: clip channels are offsets from that pose.
class AnimationTargets {
public:
    // `mask` limits the bones this set may bind (empty: any target a clip names). The rest
    // poses already taken are kept while the root stays the same.
    void Reset(Entity* root, std::vector<std::string> mask);
    const std::vector<std::string>& Mask() const { return _mask; }

    // The tracks of `clip` whose targets exist under the root and pass the mask. Missing
    // targets and fields are logged once per clip, naming the clip file.
    std::vector<TrackBinding> Bind(const AnimationClip& clip, const TypeRegistry& registry);

    // Whether everything bound so far moves rig bones alone (no other entity, no field): a
    // figure, whose pose nothing but the picture reads.
    bool OnlyBones() const { return _onlyBones; }

    // Poses every bound target at `time`. `blend` < 1 moves transforms only that far from where
    // they are towards the sampled pose (cross-fading into a newly started clip).
    void Apply(const std::vector<TrackBinding>& bindings, float time, float blend);

    // Queues the events of `clip` in [from, to), or [from, to] when `toIncluded`.
    static void CollectEvents(const AnimationClipRef& clip, float from, float to, bool toIncluded,
                              Entity& receiver, std::vector<PendingAnimationEvent>& out);
    // Calls each queued event's method on every component of its receiver that registered it.
    static void Dispatch(std::vector<PendingAnimationEvent>& events);

    // A bone name found anywhere below `root` (depth first), or a slash path / "." from it.
    static Entity* FindTarget(Entity& root, const std::string& target);

private:
    struct Target {
        std::string name;
        Handle<Entity> entity;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restScale{1.0f};
    };

    bool FindOrAdd(const std::string& name, size_t& index);

    Handle<Entity> _root;
    std::vector<std::string> _mask;
    std::vector<Target> _targets;
    bool _onlyBones = true;
};

}  // namespace ink
