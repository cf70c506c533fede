#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/TypeRegistryFwd.h"

namespace ink {

// What a clip does when its time passes its length.
enum class WrapMode {
    Once,          // stops at the end; the state's time reads 0 again
    Loop,          // starts over
    ClampForever,  // holds the last pose and keeps playing
};

// A by-name call that a clip makes when its time passes `time` (for example a shooting clip
// telling its stickman that the shot is over).
struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    MethodArg arg;
};

// Keyframe data loaded from content/Clips/<Path>.json:
//
//   { "length": 0.7, "wrap": "Loop",
//     "tracks": [
//       { "target": "UpperLegL", "times": [0, 0.35, 0.7],
//         "rotation": [[-30, 0, 0], [30, 0, 0], [-30, 0, 0]],
//         "position": [[0, 0, 0], ...], "scale": [[1, 1, 1], ...] },
//       { "target": "Panel", "field": "Image.color", "times": [0, 0.2],
//         "values": [[1, 1, 1, 0], [1, 1, 1, 1]] } ],
//     "events": [ { "time": 0.3, "method": "PauseFiring" } ] }
//
// A track names its target as a bone name or a child path ("." is the animated entity itself).
// Transform channels are offsets from the target's rest pose, so a clip fits any placement and
// any rig proportions: position is added, rotation (Euler degrees, interpolated as angles, so
// keys 360 apart spin a full turn) is applied in the bone's own frame, scale multiplies. A field
// track sets a registered float, vector or colour field of a component ("Type.field") to the
// absolute values of its keys. Keys are interpolated linearly; `length` defaults to the last key.
class AnimationClip {
public:
    struct Track {
        std::string target;
        std::vector<float> times;
        std::vector<glm::vec3> position;  // each channel is empty or one value per key
        std::vector<glm::vec3> rotation;
        std::vector<glm::vec3> scale;
        std::string component;  // field tracks only
        std::string field;
        std::vector<glm::vec4> values;
        int width = 0;  // numbers per field value (1..4)

        bool IsField() const { return !field.empty(); }
        // The key before `time` and how far it is towards the next key (0..1).
        size_t Segment(float time, float& alpha) const;
    };

    const std::string& Name() const { return _name; }
    const std::string& File() const { return _file; }
    float Length() const { return _length; }
    WrapMode Wrap() const { return _wrap; }
    const std::vector<Track>& Tracks() const { return _tracks; }
    const std::vector<AnimationEvent>& Events() const { return _events; }

    // The clip at content/Clips/<path>.json, loaded once and shared. Its name is the last part
    // of the path ("Stickman/Run" is "Run"). Null, with `error` naming the file and the JSON
    // path, when the file is missing or broken.
    static std::shared_ptr<const AnimationClip> Load(const std::string& path, ContentError& error);
    // A clip written inline in another file (an animator controller); `jsonPath` is where.
    static std::shared_ptr<const AnimationClip> Parse(const nlohmann::json& json, std::string name,
                                                      const std::string& file,
                                                      const std::string& jsonPath,
                                                      ContentError& error);

    static std::string FilePath(const std::string& path) { return "Clips/" + path + ".json"; }

private:
    class Reader;

    std::string _name;
    std::string _file;
    float _length = 0.0f;
    WrapMode _wrap = WrapMode::Once;
    std::vector<Track> _tracks;
    std::vector<AnimationEvent> _events;
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

// Content names a clip by its path under Clips/ ("Stickman/Run").
template <>
struct FieldCodec<AnimationClipRef> {
    static bool Read(const nlohmann::json& j, const FieldContext& ctx, AnimationClipRef& out,
                     std::string& err);
};

}  // namespace ink
