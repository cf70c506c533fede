/*
 * Turns controller JSON into a shared, constant AnimatorController, or into an error that says
 * where the fault is. A field value enters through the FieldCodec: a path goes to Load, which
 * consults the cache before parsing, and an inline object goes straight to Parse. Parse runs
 * ControllerReader down through layers, states and transitions, resolving state names to indices
 * so that transitions need no name lookup during play. A failure at any depth ends the read, and
 * the partly filled controller is dropped.
 */
#include "engine/anim/AnimatorController.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/JsonReader.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace ink {

using nlohmann::json;

namespace {

// Stops at the first fault, recording its JSON path.
class ControllerReader : public JsonReader {
public:
    // The file and the error are kept here as well as in the base, because ReadState passes the
    // file on to inline clips and replaces the whole error when a clip fails. The error is held by
    // reference and must outlive the reader.
    ControllerReader(const std::string& file, ContentError& error)
        : JsonReader(file, error), _file(file), _error(error) {}
    bool Read(const json& j, std::vector<AnimatorController::Layer>& layers) {
        if (!j.is_object()) {
            return Fail("", "a controller is an object with \"layers\", found " + JsonKindName(j));
        }
        if (!KnownKeys(j, {"layers"}, "")) {
            return false;
        }
        // contains comes first because indexing a const json object with a missing key is
        // undefined.
        if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
            return Fail("/layers", "a controller needs an array of at least one layer");
        }
        for (size_t i = 0; i < j["layers"].size(); ++i) {
            AnimatorController::Layer layer;
            // Each level extends the path it was given, so a deep fault reads like
            // "/layers/0/states/2/transitions/1/to".
            if (!ReadLayer(j["layers"][i], "/layers/" + std::to_string(i), layer)) {
                return false;
            }
            layers.push_back(std::move(layer));
        }
        return true;
    }

private:
    bool ReadLayer(const json& j, const std::string& at, AnimatorController::Layer& layer) {
        if (!j.is_object()) {
            return Fail(at, "a layer is an object, found " + JsonKindName(j));
        }
        if (!KnownKeys(j, {"name", "default", "states"}, at)) {
            return false;
        }
        // A missing name falls back to "Base". Layers may share a name, since playback addresses
        // them by index.
        layer.name =
            j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "Base";
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
            return Fail(at + "/states", "a layer needs an array of at least one state");
        }
        const json& states = j["states"];
        // Names first, so transitions may point at states written after them.
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string here = at + "/states/" + std::to_string(i);
            AnimatorController::State state;
            if (!states[i].is_object()) {
                return Fail(here, "a state is an object, found " + JsonKindName(states[i]));
            }
            if (!Name(states[i], "name", here, state.name)) {
                return false;
            }
            // Names must be unique within a layer because Find returns the first match, which
            // would leave a second state of that name unreachable.
            if (layer.Find(state.name) >= 0) {
                return Fail(here + "/name", "a second state is named \"" + state.name + "\"");
            }
            layer.states.push_back(std::move(state));
        }
        for (size_t i = 0; i < states.size(); ++i) {
            // The state passed for writing is an element of the layer passed for lookups. The list
            // must not grow during this pass, or that reference would dangle; the first pass has
            // already given it its full size, in JSON order.
            if (!ReadState(states[i], at + "/states/" + std::to_string(i), layer,
                           layer.states[i])) {
                return false;
            }
        }
        // Without this key the default stays at index 0, the first state listed. A value that is
        // not a string takes the same failure path as an unknown name.
        if (j.contains("default")) {
            const int index =
                j["default"].is_string() ? layer.Find(j["default"].get<std::string>()) : -1;
            if (index < 0) {
                return Fail(at + "/default", "the default state is not one of the layer's states");
            }
            layer.defaultState = size_t(index);
        }
        return true;
    }

    // Fills in everything but the name, which the first pass has stored. It needs the layer with
    // all its names in place, because transitions are resolved here.
    bool ReadState(const json& j, const std::string& at, const AnimatorController::Layer& layer,
                   AnimatorController::State& state) {
        if (!KnownKeys(j, {"name", "clip", "speed", "transitions"}, at)) {
            return false;
        }
        if (j.contains("clip")) {
            const json& clip = j["clip"];
            // A separate error lets a failed clip replace file, path and message together instead
            // of mixing them with the controller's own.
            ContentError clipError;
            if (clip.is_string()) {
                state.clip = AnimationClip::Load(clip.get<std::string>(), clipError);
            } else if (clip.is_object()) {
                // An inline clip has no file name of its own, so it takes the state's name and
                // reports faults at its place in this file.
                state.clip = AnimationClip::Parse(clip, state.name, _file, at + "/clip", clipError);
            } else {
                // An explicit null also ends up here; a state that animates nothing leaves the key
                // out.
                return Fail(at + "/clip",
                            "expected a clip path or an inline clip, found " + JsonKindName(clip));
            }
            if (!state.clip) {
                // A fault inside a clip file is reported against that file.
                _error = clipError;
                // The error now points into the clip's file, so the message adds which state asked
                // for it. An inline clip was already given that place.
                if (clip.is_string()) {
                    _error.message = "(the clip of the state at " + at + ") " + _error.message;
                }
                return false;
            }
        }
        if (j.contains("speed")) {
            if (!j["speed"].is_number()) {
                return Fail(at + "/speed", "expected a number, found " + JsonKindName(j["speed"]));
            }
            state.speed = j["speed"].get<float>();
        }
        if (j.contains("transitions")) {
            if (!j["transitions"].is_array()) {
                return Fail(at + "/transitions", "expected an array of transitions");
            }
            for (size_t i = 0; i < j["transitions"].size(); ++i) {
                AnimatorController::Transition transition;
                if (!ReadTransition(j["transitions"][i], at + "/transitions/" + std::to_string(i),
                                    layer, transition)) {
                    return false;
                }
                // The order in the JSON is kept and matters: playback takes the first transition
                // that applies.
                state.transitions.push_back(std::move(transition));
            }
        }
        return true;
    }

    // Accepts exactly one cause for leaving. {"to": "A", "trigger": "Go"} stores "Go"; {"to": "A",
    // "onEnd": true} leaves the trigger empty; both causes together, or neither, is a fault. A
    // state may name itself as the target, which restarts it.
    bool ReadTransition(const json& j, const std::string& at,
                        const AnimatorController::Layer& layer,
                        AnimatorController::Transition& transition) {
        if (!j.is_object()) {
            return Fail(at, "a transition is an object, found " + JsonKindName(j));
        }
        if (!KnownKeys(j, {"to", "trigger", "onEnd"}, at)) {
            return false;
        }
        std::string to;
        if (!Name(j, "to", at, to)) {
            return false;
        }
        const int index = layer.Find(to);
        if (index < 0) {
            return Fail(at + "/to", "no state \"" + to + "\" in this layer");
        }
        transition.to = size_t(index);
        // Only a literal true counts, so "onEnd": false beside a trigger is accepted, while alone
        // it fails below.
        const bool onEnd = j.contains("onEnd") && j["onEnd"].is_boolean() && j["onEnd"].get<bool>();
        if (j.contains("trigger")) {
            if (onEnd) {
                return Fail(at, "a transition waits for a trigger or for the end, not both");
            }
            return Name(j, "trigger", at, transition.trigger);
        }
        if (!onEnd) {
            return Fail(at, "a transition needs a \"trigger\" or \"onEnd\": true");
        }
        // The trigger stays empty, which is how AdvanceLayer recognizes an end transition.
        return true;
    }

    std::string _file;
    ContentError& _error;
};

}  // namespace

// Compares names one by one. Callers must check for a negative result before converting it to
// size_t.
int AnimatorController::Layer::Find(const std::string& state) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state) {
            return int(i);
        }
    }
    return -1;
}

// Does not touch the cache, so each inline controller becomes an object of its own. The object is
// built mutable for the reader to fill and becomes const on return.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const json& json,
                                                                    const std::string& file,
                                                                    ContentError& error) {
    auto controller = std::make_shared<AnimatorController>();
    ControllerReader reader(file, error);
    if (!reader.Read(json, controller->_layers)) {
        return nullptr;
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path,
                                                                   ContentError& error) {
    const std::string relative = "Animators/" + path + ".json";
    const std::string file = Resources::Path(relative).string();
    // A hit returns without touching the error, so callers must judge success by the pointer.
    if (AnimatorControllerRef cached = ResourceCache::Find<const AnimatorController>(file)) {
        return cached;
    }
    // Set before the checks so that the failures below already name the file.
    error = ContentError{file, "", ""};
    if (!Resources::Exists(relative)) {
        error.message = "no animator controller \"" + path + "\"";
        return nullptr;
    }
    std::optional<nlohmann::json> j = Resources::ReadJson(relative);
    if (!j) {
        error.message = "the controller file cannot be read as JSON (see above)";
        return nullptr;
    }
    AnimatorControllerRef controller = Parse(*j, file, error);
    // Only a good controller is stored; a broken file is read and reported anew on each request.
    if (controller) {
        ResourceCache::Store(file, controller);
    }
    return controller;
}

// A value of the wrong kind leaves the output as it was, while a failed load or parse sets it to
// null.
bool FieldCodec<AnimatorControllerRef>::Read(const json& j, const FieldContext&,
                                             AnimatorControllerRef& out, std::string& err) {
    ContentError error;
    if (j.is_string()) {
        out = AnimatorController::Load(j.get<std::string>(), error);
    } else if (j.is_object()) {
        out = AnimatorController::Parse(j, "", error);
    } else {
        err = "expected a controller path such as \"Gate\" or an inline controller, found " +
              JsonKindName(j);
        return false;
    }
    if (!out) {
        // Inline faults are placed by the loader, which names the file and this field.
        err = error.file.empty() ? error.jsonPath + ": " + error.message : error.Text();
        return false;
    }
    return true;
}

}  // namespace ink
