/*
 * Turns clip JSON into a checked AnimationClip and answers which pair of keys surrounds a given
 * time. Load looks in the ResourceCache first, and otherwise reads the file and hands its JSON to
 * Parse, which also serves inline clips. Parse creates the clip and lets the nested Reader fill
 * it; the first fault ends the reading and the half-filled clip is dropped. The checks made here
 * are what later sampling relies on: rising key times, one value per key and a positive length.
 * The FieldCodec lets a component field name a clip by its path.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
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

// The transparent comparator std::less<> permits lookups by literal or string view without
// building a std::string.
const std::set<std::string, std::less<>> CLIP_KEYS = {"length", "wrap", "tracks", "events"};
const std::set<std::string, std::less<>> TRACK_KEYS = {"target", "times", "position", "rotation",
                                                       "scale",  "field", "values"};
const std::set<std::string, std::less<>> EVENT_KEYS = {"time", "method", "arg"};

}  // namespace

// Reads one clip object, stopping at the first fault with its JSON path.
class AnimationClip::Reader : public JsonReader {
public:
    Reader(AnimationClip& clip, const std::string& file, ContentError& error)
        : JsonReader(file, error), _clip(clip) {}
    // The order of steps matters: tracks come first because they give the default length, then the
    // length is settled, and only then are events read, because ReadEvent compares their times
    // with it.
    bool Read(const json& j, const std::string& at) {
        if (!j.is_object()) {
            return Fail(at, "a clip is an object, found " + JsonKindName(j));
        }
        if (!KnownKeys(j, CLIP_KEYS, at)) {
            return false;
        }
        if (!j.contains("tracks") || !j["tracks"].is_array()) {
            return Fail(at + "/tracks", "a clip needs an array of tracks");
        }
        // An empty tracks array is accepted and leaves this at 0, so such a clip needs an explicit
        // length to pass the check below.
        float lastKey = 0.0f;
        for (size_t i = 0; i < j["tracks"].size(); ++i) {
            Track track;
            if (!ReadTrack(j["tracks"][i], at + "/tracks/" + std::to_string(i), track)) {
                return false;
            }
            // Calling back() here relies on ReadTimes having refused an empty times array.
            lastKey = std::max(lastKey, track.times.back());
            _clip._tracks.push_back(std::move(track));
        }
        // The last key over all tracks is the default: tracks ending at 0.35 and 0.7 give a length
        // of 0.7. An explicit length may extend this, which holds the final pose for the rest, but
        // may not cut keys off.
        _clip._length = lastKey;
        if (j.contains("length")) {
            if (!Number(j["length"], at + "/length", _clip._length)) {
                return false;
            }
            if (_clip._length < lastKey) {
                return Fail(at + "/length", "the length is shorter than the last key time");
            }
        }
        // A single key at time 0 without a length ends up here with 0 and is refused; the same
        // track with "length": 1 is a valid still pose.
        if (_clip._length <= 0.0f) {
            return Fail(at + "/length", "a clip must last longer than 0 seconds");
        }
        if (j.contains("wrap") && !ReadWrap(j["wrap"], at + "/wrap")) {
            return false;
        }
        if (j.contains("events")) {
            if (!j["events"].is_array()) {
                return Fail(at + "/events", "expected an array of events");
            }
            for (size_t i = 0; i < j["events"].size(); ++i) {
                if (!ReadEvent(j["events"][i], at + "/events/" + std::to_string(i))) {
                    return false;
                }
            }
            // Events may be written in any order in the file. The stable sort puts them in time
            // order and keeps file order for equal times, so two events at 0.3 are queued as they
            // were written.
            std::stable_sort(_clip._events.begin(), _clip._events.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
        }
        return true;
    }

private:
    bool ReadWrap(const json& j, const std::string& at) {
        static const std::map<std::string, WrapMode, std::less<>> modes = {
            {"Once", WrapMode::Once},
            {"Loop", WrapMode::Loop},
            {"ClampForever", WrapMode::ClampForever}};
        // A value that is not a string takes the same path as an unknown name, since both leave
        // the iterator at end(). Matching is exact, including case.
        auto it = j.is_string() ? modes.find(j.get<std::string>()) : modes.end();
        if (it == modes.end()) {
            return Fail(at,
                        "expected \"Once\", \"Loop\" or \"ClampForever\", found " +
                            (j.is_string() ? "\"" + j.get<std::string>() + "\"" : JsonKindName(j)));
        }
        _clip._wrap = it->second;
        return true;
    }

    // Reads either a transform track or a field track, chosen by the presence of "field". The key
    // times are read before any channel because their count fixes how many values each channel
    // must hold.
    bool ReadTrack(const json& j, const std::string& at, Track& track) {
        if (!j.is_object()) {
            return Fail(at, "a track is an object, found " + JsonKindName(j));
        }
        if (!KnownKeys(j, TRACK_KEYS, at)) {
            return false;
        }
        if (!j.contains("target") || !j["target"].is_string()) {
            return Fail(at + "/target", "a track needs the name or path of its target");
        }
        track.target = j["target"].get<std::string>();
        if (!ReadTimes(j, at, track.times)) {
            return false;
        }
        if (j.contains("field")) {
            return ReadFieldTrack(j, at, track);
        }
        if (j.contains("values")) {
            return Fail(at + "/values", "values belong to a field track; this track has no field");
        }
        bool any = false;
        // Pairs each JSON key with the vector it fills. Absent channels stay empty, which is how
        // AnimationTargets::Apply knows to leave that part of the transform alone.
        for (auto [key, channel] :
             {std::pair{"position", &track.position}, std::pair{"rotation", &track.rotation},
              std::pair{"scale", &track.scale}}) {
            if (j.contains(key)) {
                any = true;
                if (!ReadVectors(j[key], at + "/" + key, track.times.size(), *channel)) {
                    return false;
                }
            }
        }
        if (!any) {
            return Fail(at, "a track animates position, rotation, scale or a field");
        }
        return true;
    }

    bool ReadTimes(const json& j, const std::string& at, std::vector<float>& times) {
        if (!j.contains("times") || !j["times"].is_array() || j["times"].empty()) {
            return Fail(at + "/times", "a track needs an array of key times");
        }
        for (size_t i = 0; i < j["times"].size(); ++i) {
            float t = 0.0f;
            if (!Number(j["times"][i], at + "/times/" + std::to_string(i), t)) {
                return false;
            }
            // Equal times are refused as well as falling ones, so Segment never divides by a zero
            // gap between neighbouring keys. The first key may be later than 0; times before it
            // then sample the first key.
            if (t < 0.0f || (!times.empty() && t <= times.back())) {
                return Fail(at + "/times/" + std::to_string(i),
                            "key times start at 0 or later and increase");
            }
            times.push_back(t);
        }
        return true;
    }

    bool ReadVectors(const json& j, const std::string& at, size_t keys,
                     std::vector<glm::vec3>& out) {
        // The count must equal the number of key times because sampling uses one index for both
        // arrays: three times need exactly three vectors.
        if (!j.is_array() || j.size() != keys) {
            return Fail(at, "expected one value per key time (" + std::to_string(keys) + ")");
        }
        for (size_t i = 0; i < j.size(); ++i) {
            glm::vec4 v;
            int width = 0;
            if (!Values(j[i], at + "/" + std::to_string(i), v, width)) {
                return false;
            }
            if (width != 3) {
                return Fail(at + "/" + std::to_string(i), "expected three numbers [x, y, z]");
            }
            // Builds a vec3 from the vec4, dropping the unused fourth part.
            out.emplace_back(v);
        }
        return true;
    }

    // A number or an array of one to four numbers.
    bool Values(const json& j, const std::string& at, glm::vec4& out, int& width) {
        // Parts that the JSON does not give stay 0, so [1, 0.5] becomes (1, 0.5, 0, 0) with a
        // width of 2. The width tells later code how many parts are real.
        out = glm::vec4(0.0f);
        if (j.is_number()) {
            out.x = j.get<float>();
            width = 1;
            return true;
        }
        if (!j.is_array() || j.empty() || j.size() > 4) {
            return Fail(
                at, "expected a number or an array of 1 to 4 numbers, found " + JsonKindName(j));
        }
        for (size_t i = 0; i < j.size(); ++i) {
            if (!Number(j[i], at + "/" + std::to_string(i), out[int(i)])) {
                return false;
            }
        }
        width = int(j.size());
        return true;
    }

    bool ReadFieldTrack(const json& j, const std::string& at, Track& track) {
        // A field that is not a string becomes empty text, which has no dot and so fails the check
        // below with the same message.
        const std::string field = j["field"].is_string() ? j["field"].get<std::string>() : "";
        const size_t dot = field.find('.');
        // Both sides of the first dot must be non-empty, so ".color" and "Image." are refused.
        // "Image.color" has its dot at 5 and splits into "Image" and "color"; any further dots
        // stay in the field part.
        if (dot == std::string::npos || dot == 0 || dot + 1 == field.size()) {
            return Fail(at + "/field", "a field is named \"ComponentType.field\"");
        }
        track.component = field.substr(0, dot);
        track.field = field.substr(dot + 1);
        for (const char* key : {"position", "rotation", "scale"}) {
            if (j.contains(key)) {
                return Fail(at + "/" + key, "a field track animates only its field");
            }
        }
        if (!j.contains("values") || !j["values"].is_array() ||
            j["values"].size() != track.times.size()) {
            return Fail(at + "/values", "expected one value per key time (" +
                                            std::to_string(track.times.size()) + ")");
        }
        for (size_t i = 0; i < j["values"].size(); ++i) {
            glm::vec4 v;
            int width = 0;
            const std::string here = at + "/values/" + std::to_string(i);
            if (!Values(j["values"][i], here, v, width)) {
                return false;
            }
            // The first value sets the width and later ones must match it, because keys are mixed
            // part by part and Apply uses one width for the whole track.
            if (i > 0 && width != track.width) {
                return Fail(here, "every value of a field track has the same number of parts");
            }
            track.width = width;
            track.values.push_back(v);
        }
        return true;
    }

    bool ReadEvent(const json& j, const std::string& at) {
        if (!j.is_object()) {
            return Fail(at, "an event is an object, found " + JsonKindName(j));
        }
        if (!KnownKeys(j, EVENT_KEYS, at)) {
            return false;
        }
        AnimationEvent event;
        if (!j.contains("time")) {
            return Fail(at + "/time", "an event needs a time");
        }
        if (!Number(j["time"], at + "/time", event.time)) {
            return false;
        }
        // Both ends are allowed, so an event may sit exactly on the clip's last moment.
        if (event.time < 0.0f || event.time > _clip._length) {
            return Fail(at + "/time", "an event happens within the clip's length");
        }
        if (!j.contains("method") || !j["method"].is_string() ||
            j["method"].get<std::string>().empty()) {
            return Fail(at + "/method", "an event needs the name of the method it calls");
        }
        event.method = j["method"].get<std::string>();
        if (j.contains("arg")) {
            const json& arg = j["arg"];
            // Integers must be tested first, since is_number() is also true for them: 3 is stored
            // as an int and 3.0 as a float. Without "arg" the event keeps its default argument.
            if (arg.is_number_integer()) {
                event.arg = arg.get<int>();
            } else if (arg.is_number()) {
                event.arg = arg.get<float>();
            } else if (arg.is_string()) {
                event.arg = arg.get<std::string>();
            } else {
                return Fail(at + "/arg", "expected a number or a text, found " + JsonKindName(arg));
            }
        }
        _clip._events.push_back(std::move(event));
        return true;
    }

    AnimationClip& _clip;
};

// Times outside the keys are held at the nearest end with alpha 0, without extrapolating. In the
// last-key case the index has no successor, so callers must not read the next key when alpha is 0.
size_t AnimationClip::Track::Segment(float time, float& alpha) const {
    // Clips have a handful of keys, so a binary search buys nothing over this.
    const size_t n = times.size();
    if (n == 1 || time <= times.front()) {
        alpha = 0.0f;
        return 0;
    }
    if (time >= times.back()) {
        alpha = 0.0f;
        return n - 1;
    }
    size_t i = 0;
    // The early returns guarantee that time lies before the last key, so the loop stops before i +
    // 1 runs off the end. With keys 0, 0.35, 0.7 and time 0.5 it stops at i = 1, and alpha is 0.15
    // / 0.35, about 0.43.
    while (times[i + 1] <= time) {
        ++i;
    }
    alpha = (time - times[i]) / (times[i + 1] - times[i]);
    return i;
}

AnimationClipRef AnimationClip::Parse(const json& json, std::string name, const std::string& file,
                                      const std::string& jsonPath, ContentError& error) {
    auto clip = std::make_shared<AnimationClip>();
    clip->_name = std::move(name);
    clip->_file = file;
    // Clears whatever the caller left in the error, so text found there afterwards belongs to this
    // parse.
    error = ContentError{};
    Reader reader(*clip, file, error);
    if (!reader.Read(json, jsonPath)) {
        return nullptr;
    }
    return clip;
}

// The resolved file path is the cache key, so callers share one clip object per file. A cached
// result returns early and leaves `error` as the caller passed it.
AnimationClipRef AnimationClip::Load(const std::string& path, ContentError& error) {
    const std::string relative = FilePath(path);
    const std::string file = Resources::Path(relative).string();
    if (AnimationClipRef cached = ResourceCache::Find<const AnimationClip>(file)) {
        return cached;
    }
    error = ContentError{file, "", ""};
    if (!Resources::Exists(relative)) {
        error.message = "no clip file \"" + path + "\"";
        return nullptr;
    }
    std::optional<json> j = Resources::ReadJson(relative);
    if (!j) {
        error.message = "the clip file cannot be read as JSON (see above)";
        return nullptr;
    }
    // Keeps what follows the last slash: "Stickman/Run" has it at 8, so the name starts at 9 and
    // is "Run". A path without a slash is its own name. The empty JSON path makes faults read from
    // the root, such as "/tracks/0/times".
    const size_t slash = path.rfind('/');
    AnimationClipRef clip =
        Parse(*j, slash == std::string::npos ? path : path.substr(slash + 1), file, "", error);
    // Only a successful parse is stored, so a broken file is read again on the next Load.
    if (clip) {
        ResourceCache::Store(file, clip);
    }
    return clip;
}

// On failure `out` keeps its former clip; it is assigned only once loading has succeeded.
bool FieldCodec<AnimationClipRef>::Read(const json& j, const FieldContext&, AnimationClipRef& out,
                                        std::string& err) {
    if (!j.is_string()) {
        err = "expected a clip path such as \"Stickman/Run\", found " + JsonKindName(j);
        return false;
    }
    ContentError error;
    AnimationClipRef clip = AnimationClip::Load(j.get<std::string>(), error);
    if (!clip) {
        err = error.Text();
        return false;
    }
    out = std::move(clip);
    return true;
}

}  // namespace ink
