#pragma once

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationTargets.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace ink {

// A state machine of animation states (see AnimatorController): each layer is in one state at a
// time, plays its clip on the entity's children (or fields of their components), and moves on by
// triggers and at the ends of states. Disabling the animator holds the pose; a disabled
// animator is reset, so enabling it again starts from the default states.
//
// Content fields: `controller` (a path under Animators/ or an inline controller), `speed`,
// `unscaledTime` (advance with real time, so it runs while the game is paused).
class Animator : public Component {
public:
    // Enters `state` on `layer` at `normalizedTime` (0 = its beginning, 1 = its end). Without a
    // time, a state that is already current goes on where it is and any other starts at 0.
    // An unknown state or layer is logged and ignored.
    void Play(const std::string& state, int layer, float normalizedTime = -INFINITY);
    void Play(const std::string& state) { Play(state, 0); }
    void SetTrigger(const std::string& name) { _triggers.insert(name); }
    void ResetTrigger(const std::string& name) { _triggers.erase(name); }
    bool IsTriggerSet(const std::string& name) const { return _triggers.contains(name); }

    // The current state's name on `layer` (empty without a controller).
    const std::string& CurrentState(int layer = 0) const;
    bool IsInState(const std::string& state, int layer = 0) const;
    // Time in the current state over its length (0 for a state without a clip).
    float NormalizedTime(int layer = 0) const;

    void SetController(AnimatorControllerRef controller);
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    bool UnscaledTime() const { return _unscaledTime; }

    // Called by the AnimationSystem.
    void Advance(float dt, std::vector<PendingAnimationEvent>& events);

    static void RegisterType(TypeRegistry& registry);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        size_t state = 0;
        float time = 0.0f;
        // Per state of the layer, bound the first time the state is sampled.
        std::vector<std::vector<TrackBinding>> bindings;
        std::vector<bool> bound;
    };

    void ResetLayers();
    void Enter(LayerState& layer, size_t state, float time);
    void AdvanceLayer(const AnimatorController::Layer& def, LayerState& layer, float dt,
                      std::vector<PendingAnimationEvent>& events);

    AnimatorControllerRef _controller;
    float _speed = 1.0f;
    bool _unscaledTime = false;

    std::vector<LayerState> _layers;
    std::set<std::string, std::less<>> _triggers;
    AnimationTargets _targets;
};

}  // namespace ink
