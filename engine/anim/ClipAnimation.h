#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationTargets.h"
#include "engine/core/Component.h"

namespace ink {

class AnimationSystem;

// The playback of one clip inside a ClipAnimation. Game code reads and sets `time` and `speed`.
struct ClipState {
    std::string name;
    AnimationClipRef clip;
    float time = 0.0f;  // seconds into the clip; 0 when stopped
    float speed = 1.0f;
    WrapMode wrapMode = WrapMode::Once;
    bool playing = false;

    float Length() const { return clip ? clip->Length() : 0.0f; }
    float NormalizedTime() const { return clip ? time / clip->Length() : 0.0f; }
};

// Plays named clips on the bones of a rig. Several of these may share one rig when each drives
// its own `bones` (a "legs" component and an "upper body" component); `Play` starts a clip and
// stops the others of the same component.
//
// Content fields: `clips` (clip paths under Clips/, the state name is the path's last part),
// `clip` (the default clip's state name), `playAutomatically` (play the default clip when
// enabled), `bones` (the bone names this component drives; empty = every bone its clips name),
// `root` (the entity whose descendants are the bones; default: this entity), `fade` (seconds
// over which a newly started clip takes over the pose). Bones are looked up the first time a
// clip is sampled, so a rig built in Awake is in place by then.
class ClipAnimation : public Component {
public:
    // Plays the default clip.
    void Play();
    // Starts the clip from its beginning and stops every other clip of this component; a clip
    // that is already playing goes on where it is. An unknown name is logged and ignored.
    void Play(const std::string& name);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;

    // The state of a clip, or null when this component has no clip of that name.
    ClipState* GetState(const std::string& name);
    const ClipState* GetState(const std::string& name) const;
    // As GetState, for content that must have the clip: an unknown name is logged and a
    // scratch state (which plays nothing) is returned.
    ClipState& operator[](const std::string& name);

    // The default clip's state name.
    const std::string& Clip() const { return _clip; }
    void SetClip(const std::string& name) { _clip = name; }

    // Adds a clip after creation (code-built rigs); its state is named after the clip.
    void AddClip(AnimationClipRef clip);
    void SetBones(std::vector<std::string> bones);
    void SetFade(float seconds) { _fade = seconds; }

    // Called by the AnimationSystem: advances the playing clips and poses the bones, every frame
    // or, for a figure far from `system`'s viewpoint, as often as the system says.
    void Advance(float dt, const AnimationSystem& system,
                 std::vector<PendingAnimationEvent>& events);
    // A figure posed every few frames holds a pose up to three frames old. This brings its bones
    // to the pose posing every frame would have given them by the last animation step, for
    // whoever reads a bone's place (a weapon dropped from the hand). Play and Stop do it first.
    void Pose();
    // Called by the AnimationSystem when it signs this in: while posed every few frames, the
    // first pose waits this many frames, so figures that start together are posed apart.
    void DelayPoses(int frames) { _poseWait = frames; }

    static void RegisterType(TypeRegistry& registry);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Slot {
        ClipState state;
        std::vector<TrackBinding> bindings;
        bool bound = false;
        // This frame's: where the clip is sampled, and whether it ran out.
        float sampleAt = 0.0f;
        bool ended = false;
    };

    Slot* Find(const std::string& name) const;
    // Moves the clip's time on by `dt`, queueing the events passed; sets sampleAt and ended.
    void Step(Slot& slot, float dt, std::vector<PendingAnimationEvent>& events);

    std::vector<AnimationClipRef> _clips;
    std::string _clip;
    bool _playAutomatically = true;
    std::vector<std::string> _bones;
    Handle<Entity> _root;
    float _fade = 0.1f;

    std::vector<std::unique_ptr<Slot>> _slots;
    AnimationTargets _targets;
    float _fadeLeft = 0.0f;
    const Slot* _lastPlayed = nullptr;
    int _poseWait = 0;     // frames before the next pose
    bool _behind = false;  // a pose was left out since the last one
};

}  // namespace ink
