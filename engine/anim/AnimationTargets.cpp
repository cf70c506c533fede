/*
 * Ties the tracks of animation clips to entities below a root and writes sampled values into their
 * transforms or component fields. Bind resolves the tracks and notes a rest pose for each new
 * target; the bindings it returns carry indices into that list, which Apply reads at each sample.
 * A Reset to another root empties the list, so earlier bindings must then be made again. Events go
 * separately: CollectEvents queues those in a time range and Dispatch calls their handlers later.
 */
#include "engine/anim/AnimationTargets.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/anim/RigBone.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace ink {
namespace {

// Field values are written through the field's own content reader, which takes any field type
// content can set; they never hold references, so nothing needs resolving.
class ValueContext : public FieldContext {
public:
    explicit ValueContext(const TypeRegistry& registry) : _registry(registry) {}
    const TypeRegistry& Registry() const override { return _registry; }
    Entity* ResolveEntity(std::string_view) const override { return nullptr; }

private:
    const TypeRegistry& _registry;
};

// A broken clip on a rig that many enemies share would otherwise fill the log.
void WarnOnce(const AnimationClip& clip, const std::string& what) {
    static std::set<std::string> warned;
    const std::string line = clip.File() + ": " + what;
    if (warned.insert(line).second) {
        Log::Warning(line);
    }
}

// Keys 2 and 6 at alpha 0.25 give 3. At alpha 0 the next key is not read, so `i` may then be the
// last one.
template <class V>
V Sample(const std::vector<V>& keys, size_t i, float alpha) {
    return alpha > 0.0f ? glm::mix(keys[i], keys[i + 1], alpha) : keys[i];
}

Entity* FindByName(const Entity& parent, const std::string& name) {
    for (Entity* child : parent.Children()) {
        if (child->Name() == name) {
            return child;
        }
        if (Entity* found = FindByName(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void AnimationTargets::Reset(Entity* root, std::vector<std::string> mask) {
    if (_root != root) {
        // These entries belong to the old root. Under an unchanged root they stay, because taking
        // rest poses again in mid-animation would make the current pose the new rest.
        _targets.clear();
        _onlyBones = true;
        _root = root;
    }
    _mask = std::move(mask);
}

Entity* AnimationTargets::FindTarget(Entity& root, const std::string& target) {
    if (target.empty() || target == "." || target.find('/') != std::string::npos) {
        return root.Find(target);
    }
    return FindByName(root, target);
}

// Each name gets one entry, shared by the clips bound here, so they all offset from the same rest
// pose. An entry whose entity is gone gives false and is not looked up again.
bool AnimationTargets::FindOrAdd(const std::string& name, size_t& index) {
    for (size_t i = 0; i < _targets.size(); ++i) {
        if (_targets[i].name == name) {
            index = i;
            return bool(_targets[i].entity);
        }
    }
    Entity* entity = FindTarget(*_root, name);
    if (!entity) {
        return false;
    }
    // One target without a RigBone turns this off until Reset gets another root; a new mask does
    // not turn it back on.
    _onlyBones = _onlyBones && entity->GetComponent<RigBone>();
    const Transform& t = entity->GetTransform();
    _targets.push_back({name, entity, t.LocalPosition(), t.LocalRotation(), t.LocalScale()});
    index = _targets.size() - 1;
    return true;
}

std::vector<TrackBinding> AnimationTargets::Bind(const AnimationClip& clip,
                                                 const TypeRegistry& registry) {
    std::vector<TrackBinding> out;
    if (!_root) {
        return out;
    }
    for (const AnimationClip::Track& track : clip.Tracks()) {
        // The mask is compared with the target text as the clip writes it, so a slash path passes
        // only if the mask holds that same path.
        if (!_mask.empty() && std::find(_mask.begin(), _mask.end(), track.target) == _mask.end()) {
            continue;
        }
        TrackBinding binding;
        // This points into the clip, so the clip must outlive the binding.
        binding.track = &track;
        if (!FindOrAdd(track.target, binding.target)) {
            WarnOnce(clip, "no target \"" + track.target + "\" under \"" + _root->Name() + "\"");
            continue;
        }
        if (track.IsField()) {
            Entity* entity = _targets[binding.target].entity.Get();
            Component* component = FindComponentByTypeName(*entity, track.component, registry);
            const FieldInfo* field = component && component->Type()
                                         ? component->Type()->FindField(track.field)
                                         : nullptr;
            if (!field) {
                WarnOnce(clip, "\"" + track.target + "\" has no field " + track.component + "." +
                                   track.field);
                continue;
            }
            binding.component = component;
            _onlyBones = false;
        }
        out.push_back(binding);
    }
    return out;
}

void AnimationTargets::Apply(const std::vector<TrackBinding>& bindings, float time, float blend) {
    for (const TrackBinding& b : bindings) {
        const AnimationClip::Track& track = *b.track;
        float alpha = 0.0f;
        const size_t i = track.Segment(time, alpha);
        if (track.IsField()) {
            // Looked up each time: registering the type again rebuilds its field table.
            Component* component = b.component.Get();
            const FieldInfo* field = component && component->Type()
                                         ? component->Type()->FindField(track.field)
                                         : nullptr;
            if (!field) {
                continue;
            }
            // `blend` has no part here: a field takes the full sampled value even during a fade.
            const glm::vec4 v = Sample(track.values, i, alpha);
            if (track.width == 1 && field->setFloat) {
                field->setFloat(*component, v.x);
                continue;
            }
            nlohmann::json value = nlohmann::json::array();
            for (int k = 0; k < track.width; ++k) {
                value.push_back(v[k]);
            }
            std::string error;
            if (!field->read(*component, track.width == 1 ? value[0] : value,
                             ValueContext(component->GetWorld().Types()), error)) {
                static std::set<const AnimationClip::Track*> warned;
                if (warned.insert(&track).second) {
                    Log::Warning("Animated field ", track.component, ".", track.field, " of \"",
                                 component->GetEntity().Name(), "\": ", error);
                }
            }
            continue;
        }
        const Target& target = _targets[b.target];
        Entity* entity = target.entity.Get();
        if (!entity) {
            continue;
        }
        Transform& t = entity->GetTransform();
        if (!track.position.empty()) {
            // Blending starts from where the target is now, so below 1 the result depends on the
            // previous pose: from 0 towards 4 at blend 0.25 gives 1. At 1 the old pose plays no
            // part.
            const glm::vec3 p = target.restPosition + Sample(track.position, i, alpha);
            t.SetLocalPosition(blend < 1.0f ? glm::mix(t.LocalPosition(), p, blend) : p);
        }
        if (!track.rotation.empty()) {
            // The rest rotation is on the left, so the keyed angles turn about the target's own
            // rest axes, not its parent's.
            const glm::quat q =
                target.restRotation * Transform::EulerToQuat(Sample(track.rotation, i, alpha));
            t.SetLocalRotation(blend < 1.0f ? glm::slerp(t.LocalRotation(), q, blend) : q);
        }
        if (!track.scale.empty()) {
            // Scale keys multiply: a rest scale of 2 with a key of 1.5 gives 3, and a key of 1
            // keeps the rest.
            const glm::vec3 s = target.restScale * Sample(track.scale, i, alpha);
            t.SetLocalScale(blend < 1.0f ? glm::mix(t.LocalScale(), s, blend) : s);
        }
    }
}

void AnimationTargets::CollectEvents(const AnimationClipRef& clip, float from, float to,
                                     bool toIncluded, Entity& receiver,
                                     std::vector<PendingAnimationEvent>& out) {
    for (const AnimationEvent& e : clip->Events()) {
        // Half-open ranges let steps that follow on from each other queue an event once: one at
        // 0.3 is left out of [0.2, 0.3) and taken by [0.3, 0.4). The closed end serves a step that
        // has no following range to pick the event up.
        if (e.time >= from && (e.time < to || (toIncluded && e.time == to))) {
            out.push_back({&receiver, clip, &e});
        }
    }
}

// The vector is walked in place, so handlers must not add to it.
void AnimationTargets::Dispatch(std::vector<PendingAnimationEvent>& events) {
    for (const PendingAnimationEvent& pending : events) {
        Entity* receiver = pending.receiver.Get();
        // An earlier handler in this same pass may have destroyed the receiver.
        if (!receiver || receiver->IsDestroying()) {
            continue;
        }
        // Handlers may add components to the receiver, so walk a snapshot of handles.
        std::vector<Handle<Component>> components;
        for (const auto& c : receiver->Components()) {
            components.emplace_back(c.get());
        }
        for (const Handle<Component>& h : components) {
            // The handle may be empty by now, if a handler called before it removed the component.
            Component* c = h.Get();
            const MethodInfo* method =
                c && c->Type() ? c->Type()->FindMethod(pending.event->method) : nullptr;
            if (method) {
                method->call(*c, pending.event->arg);
            }
        }
    }
    events.clear();
}

}  // namespace ink
