#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/TypeRegistryFwd.h"

namespace ink {

// The states of a state-machine animator, from content/Animators/<Name>.json or written inline
// in an Animator's `controller` field:
//
//   { "layers": [ { "name": "Base", "default": "Closed",
//       "states": [
//         { "name": "Closed" },
//         { "name": "Open", "clip": "Gate/Open", "speed": 1,
//           "transitions": [ { "to": "Closed", "trigger": "Close" } ] },
//         { "name": "Flash", "clip": { "length": 0.3, "tracks": [ ... ] },
//           "transitions": [ { "to": "Closed", "onEnd": true } ] } ] } ] }
//
// A state plays a clip (a path under Clips/ or an inline clip) or nothing. A transition leaves
// its state when its trigger is set (the trigger is used up), or, with `onEnd`, when the state's
// clip reaches its end. Later layers are applied after earlier ones.
class AnimatorController {
public:
    struct Transition {
        size_t to = 0;
        std::string trigger;  // empty for an end-of-state transition
    };
    struct State {
        std::string name;
        AnimationClipRef clip;  // may be null: the state animates nothing
        float speed = 1.0f;
        std::vector<Transition> transitions;
        float Length() const { return clip ? clip->Length() : 0.0f; }
    };
    struct Layer {
        std::string name;
        size_t defaultState = 0;
        std::vector<State> states;
        // Index of the named state, or -1.
        int Find(const std::string& state) const;
    };

    const std::vector<Layer>& Layers() const { return _layers; }

    // content/Animators/<path>.json, loaded once and shared; null with `error` when broken.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path,
                                                          ContentError& error);
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& json,
                                                           const std::string& file,
                                                           ContentError& error);

private:
    std::vector<Layer> _layers;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

// Content gives a controller as a path under Animators/ or as an inline controller object.
template <>
struct FieldCodec<AnimatorControllerRef> {
    static bool Read(const nlohmann::json& j, const FieldContext& ctx, AnimatorControllerRef& out,
                     std::string& err);
};

}  // namespace ink
