/*
 * Advances a layered state machine, turning trigger names and elapsed time into poses and queued
 * animation events. The controller is shared constant data; what differs per animator lives in
 * _layers, kept parallel to the controller's layers, and in _triggers, one set that every layer
 * draws from. In each step a layer may take one trigger transition, moves its clock, applies its
 * pose and then may take one end transition. Setting a controller and disabling both rebuild
 * _layers, so stored state indices match the controller in use.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace ink {

void Animator::Awake() {
    _targets.Reset(&GetEntity(), {});
    ResetLayers();
}

void Animator::OnEnable() {
    if (AnimationSystem* system = GetWorld().GetSystem<AnimationSystem>()) {
        system->Add(*this);
    }
}

void Animator::OnDisable() {
    if (AnimationSystem* system = GetWorld().GetSystem<AnimationSystem>()) {
        system->Remove(*this);
    }
    // Unlike the pose, the playback state is not kept: the layers are rebuilt now, so they already
    // stand at their default states when OnEnable runs again.
    ResetLayers();
    _triggers.clear();
}

// Restarts every layer even when the same controller is passed again. Pending triggers are kept,
// so the new controller's transitions can still use them.
void Animator::SetController(AnimatorControllerRef controller) {
    _controller = std::move(controller);
    ResetLayers();
}

void Animator::ResetLayers() {
    _layers.clear();
    if (!_controller) {
        return;
    }
    for (const AnimatorController::Layer& def : _controller->Layers()) {
        LayerState layer;
        layer.state = def.defaultState;
        // Bindings are indexed by state, so both vectors get one entry per state. They start
        // unbound because the old ones belonged to the previous layers' clips.
        layer.bindings.resize(def.states.size());
        layer.bound.resize(def.states.size(), false);
        _layers.push_back(std::move(layer));
    }
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (_controller && _layers.empty() && !_controller->Layers().empty()) {
        // Switched off (or not yet on): it starts from its default states when enabled, so a
        // state asked for now has nothing to hold it.
        return;
    }
    // The sign is tested before the cast, since -1 as size_t would be a huge index.
    if (!_controller || layer < 0 || size_t(layer) >= _layers.size()) {
        Log::Error("Animator on \"", GetEntity().Name(), "\" cannot play \"", state, "\": it has ",
                   _controller ? "no layer " + std::to_string(layer) : "no controller", ".");
        return;
    }
    const AnimatorController::Layer& def = _controller->Layers()[size_t(layer)];
    const int index = def.Find(state);
    if (index < 0) {
        Log::Error("Animator on \"", GetEntity().Name(), "\" has no state \"", state,
                   "\" on layer ", layer, ".");
        return;
    }
    LayerState& current = _layers[size_t(layer)];
    // Negative infinity is the default argument and means that no time was given.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
        if (current.state != size_t(index)) {
            Enter(current, size_t(index), 0.0f);
        }
        return;
    }
    // Turns the fraction into seconds: 0.5 in a clip of 2 seconds starts at 1. A state without a
    // clip has length 0 and starts at 0.
    Enter(current, size_t(index), normalizedTime * def.states[size_t(index)].Length());
}

void Animator::Enter(LayerState& layer, size_t state, float time) {
    layer.state = state;
    layer.time = time;
}

const std::string& Animator::CurrentState(int layer) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    if (!_controller || layer < 0 || size_t(layer) >= _layers.size()) {
        return none;
    }
    return _controller->Layers()[size_t(layer)].states[_layers[size_t(layer)].state].name;
}

bool Animator::IsInState(const std::string& state, int layer) const {
    // Without the controller check, an empty name would match the empty string that CurrentState
    // returns.
    return _controller && CurrentState(layer) == state;
}

float Animator::NormalizedTime(int layer) const {
    if (!_controller || layer < 0 || size_t(layer) >= _layers.size()) {
        return 0.0f;
    }
    const LayerState& current = _layers[size_t(layer)];
    const float length = _controller->Layers()[size_t(layer)].states[current.state].Length();
    return length > 0.0f ? current.time / length : 0.0f;
}

void Animator::Advance(float dt, std::vector<PendingAnimationEvent>& events) {
    if (!_controller) {
        return;
    }
    for (size_t i = 0; i < _layers.size(); ++i) {
        // The animator's speed multiplies with the state's own: dt 0.02 at speeds 2 and 0.5
        // advances the clip by 0.02. Layers run in order, so an earlier layer uses up a trigger
        // before a later one sees it.
        AdvanceLayer(_controller->Layers()[i], _layers[i], dt * _speed, events);
    }
}

void Animator::AdvanceLayer(const AnimatorController::Layer& def, LayerState& layer, float dt,
                            std::vector<PendingAnimationEvent>& events) {
    for (const AnimatorController::Transition& t : def.states[layer.state].transitions) {
        // erase both tests and consumes the trigger. With two triggers set, the first listed
        // transition wins and the other trigger stays set for a later step.
        if (!t.trigger.empty() && _triggers.erase(t.trigger) > 0) {
            Enter(layer, t.to, 0.0f);
            break;
        }
    }
    // Looked up after the trigger transition, so a newly entered state receives this whole time
    // step.
    const AnimatorController::State& state = def.states[layer.state];
    const float from = layer.time;
    const float to = from + dt * state.speed;
    bool reachedEnd = true;  // a state without a clip is over at once
    if (const AnimationClipRef& clip = state.clip) {
        const float length = clip->Length();
        float sampleAt;
        if (clip->Wrap() == WrapMode::Loop) {
            // Each wrap counts as an end, so a looping state with an end transition leaves after
            // its first lap.
            reachedEnd = to >= length;
            if (reachedEnd) {
                // The step is split at the seam: with length 1, going from 0.75 to 1.25 collects
                // 0.75 to 1, then 0 to 0.25.
                AnimationTargets::CollectEvents(clip, from, length, false, GetEntity(), events);
                layer.time = std::fmod(to, length);
                AnimationTargets::CollectEvents(clip, 0.0f, layer.time, false, GetEntity(), events);
            } else {
                AnimationTargets::CollectEvents(clip, from, to, false, GetEntity(), events);
                layer.time = to;
            }
            sampleAt = layer.time;
        } else {
            // Once and ClampForever both hold their last pose in a state machine; the state
            // ends (once) when its time first reaches the length.
            reachedEnd = from < length && to >= length;
            layer.time = std::min(to, length);
            if (from < length) {
                AnimationTargets::CollectEvents(clip, from, layer.time, reachedEnd, GetEntity(),
                                                events);
            }
            sampleAt = layer.time;
        }
        if (!layer.bound[layer.state]) {
            layer.bindings[layer.state] = _targets.Bind(*clip, GetWorld().Types());
            layer.bound[layer.state] = true;
        }
        _targets.Apply(layer.bindings[layer.state], sampleAt, 1.0f);
    }
    // Runs after the pose is applied, so this step still shows the state that ended. The next
    // state starts at 0 and is first posed on the following Advance.
    if (reachedEnd) {
        for (const AnimatorController::Transition& t : state.transitions) {
            if (t.trigger.empty()) {
                Enter(layer, t.to, 0.0f);
                break;
            }
        }
    }
}

void Animator::RegisterType(TypeRegistry& registry) {
    registry.Add<Animator>("Animator")
        .Field("controller", &Animator::_controller)
        .Field("speed", &Animator::_speed)
        .Field("unscaledTime", &Animator::_unscaledTime)
        .Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play))
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace ink
