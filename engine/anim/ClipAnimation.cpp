/*
 * Keeps a clock for each named clip, moves the playing ones on at each animation step and writes
 * their poses through AnimationTargets. Advance works in two passes: the first steps the clocks,
 * queues events and binds clips not yet bound; the second poses the targets, and is left out on
 * some frames for distant figures. `_behind` records such a gap, and Pose closes it from the
 * `sampleAt` times the first pass stored.
 */
#include "engine/anim/ClipAnimation.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace ink {

void ClipAnimation::Awake() {
    _targets.Reset(_root ? _root.Get() : &GetEntity(), _bones);
    for (const AnimationClipRef& clip : _clips) {
        AddClip(clip);
    }
}

void ClipAnimation::OnEnable() {
    if (AnimationSystem* system = GetWorld().GetSystem<AnimationSystem>()) {
        system->Add(*this);
    }
    // Disabling leaves clips marked as playing, with their times, so on enabling again such a clip
    // goes on where it was and the default clip is not started.
    if (_playAutomatically && !_clip.empty() && !IsPlaying()) {
        Play(_clip);
    }
}

void ClipAnimation::OnDisable() {
    Pose();  // a disabled animation holds its pose
    if (AnimationSystem* system = GetWorld().GetSystem<AnimationSystem>()) {
        system->Remove(*this);
    }
}

void ClipAnimation::AddClip(AnimationClipRef clip) {
    assert(clip);
    if (Find(clip->Name())) {
        Log::Error("ClipAnimation on \"", GetEntity().Name(), "\": a second clip is named \"",
                   clip->Name(), "\" (", clip->File(), "); it is left out.");
        return;
    }
    // Slots are allocated one by one so that pointers to them (`_lastPlayed`, the states GetState
    // returns) stay valid when the vector grows.
    auto slot = std::make_unique<Slot>();
    slot->state.name = clip->Name();
    slot->state.wrapMode = clip->Wrap();
    slot->state.clip = std::move(clip);
    _slots.push_back(std::move(slot));
}

void ClipAnimation::SetBones(std::vector<std::string> bones) {
    _bones = std::move(bones);
    _targets.Reset(_root ? _root.Get() : &GetEntity(), _bones);
    for (auto& slot : _slots) {
        // These bindings were chosen under the old mask; the next Advance that finds the clip
        // playing binds it again under the new one.
        slot->bound = false;
        slot->bindings.clear();
    }
}

ClipAnimation::Slot* ClipAnimation::Find(const std::string& name) const {
    for (const auto& slot : _slots) {
        if (slot->state.name == name) {
            return slot.get();
        }
    }
    return nullptr;
}

ClipState* ClipAnimation::GetState(const std::string& name) {
    Slot* slot = Find(name);
    return slot ? &slot->state : nullptr;
}

const ClipState* ClipAnimation::GetState(const std::string& name) const {
    const Slot* slot = Find(name);
    return slot ? &slot->state : nullptr;
}

ClipState& ClipAnimation::operator[](const std::string& name) {
    if (ClipState* state = GetState(name)) {
        return *state;
    }
    Log::Error("ClipAnimation on \"", GetEntity().Name(), "\" has no clip named \"", name, "\".");
    // Clip-less, so it is never played or sampled; reset on each use so writes do not stick.
    static ClipState scratch;
    scratch = ClipState{};
    scratch.name = name;
    return scratch;
}

void ClipAnimation::Play() {
    if (_clip.empty()) {
        Log::Error("ClipAnimation on \"", GetEntity().Name(), "\" has no default clip to play.");
        return;
    }
    Play(_clip);
}

void ClipAnimation::Play(const std::string& name) {
    Slot* slot = Find(name);
    if (!slot) {
        Log::Error("ClipAnimation on \"", GetEntity().Name(), "\" cannot play \"", name,
                   "\": it has no clip of that name.");
        return;
    }
    // When what is playing changes, the pose it changes from is the one posing every frame gives.
    bool changes = !slot->state.playing;
    for (const auto& other : _slots) {
        changes = changes || (other.get() != slot && other->state.playing);
    }
    if (changes) {
        // This has to come before the flags are cleared below, since Pose applies playing slots
        // only.
        Pose();
    }
    for (auto& other : _slots) {
        if (other.get() != slot) {
            other->state.playing = false;
            other->state.time = 0.0f;
        }
    }
    // The other clips are stopped by now, but this one keeps its time and no fade starts.
    if (slot->state.playing) {
        return;
    }
    slot->state.playing = true;
    slot->state.time = 0.0f;
    // Only a change of clip eases in: a clip played again (a shot after a shot) starts crisp.
    if (slot != _lastPlayed) {
        _fadeLeft = _fade;
        _lastPlayed = slot;
    }
}

void ClipAnimation::Stop() {
    Pose();
    for (auto& slot : _slots) {
        slot->state.playing = false;
        slot->state.time = 0.0f;
    }
}

void ClipAnimation::Stop(const std::string& name) {
    Pose();
    if (ClipState* state = GetState(name)) {
        state->playing = false;
        state->time = 0.0f;
    }
}

bool ClipAnimation::IsPlaying() const {
    for (const auto& slot : _slots) {
        if (slot->state.playing) {
            return true;
        }
    }
    return false;
}

bool ClipAnimation::IsPlaying(const std::string& name) const {
    const ClipState* state = GetState(name);
    return state && state->playing;
}

void ClipAnimation::Step(Slot& slot, float dt, std::vector<PendingAnimationEvent>& events) {
    ClipState& s = slot.state;
    const AnimationClipRef& clip = s.clip;
    const float length = clip->Length();
    const float from = s.time;
    float to = from + dt * s.speed;
    slot.ended = false;
    switch (s.wrapMode) {
        case WrapMode::Loop:
            // With a length of 1, a step from 0.9 to 1.2 queues [0.9, 1), wraps to 0.2 and queues
            // [0, 0.2). A time of -0.2 becomes 0.8.
            if (to >= length || to < 0.0f) {
                AnimationTargets::CollectEvents(clip, from, length, false, GetEntity(), events);
                to = std::fmod(to, length);
                to = to < 0.0f ? to + length : to;
                AnimationTargets::CollectEvents(clip, 0.0f, to, false, GetEntity(), events);
            } else {
                AnimationTargets::CollectEvents(clip, from, to, false, GetEntity(), events);
            }
            s.time = to;
            break;
        case WrapMode::Once:
        case WrapMode::ClampForever: {
            const float clamped = std::clamp(to, 0.0f, length);
            const bool atEnd = to >= length || to < 0.0f;
            // This keeps the end events from repeating. With a length of 1, a step from 0.9 to 1.1
            // queues [0.9, 1] with its end, and the next, from 1.1, queues none.
            if (from < length) {
                AnimationTargets::CollectEvents(clip, from, clamped, atEnd, GetEntity(), events);
            }
            slot.ended = atEnd && s.wrapMode == WrapMode::Once;
            // The time is stored unclamped, so under ClampForever it runs on past the length while
            // `sampleAt` stays at the end.
            s.time = to;
            to = clamped;
            break;
        }
    }
    slot.sampleAt = to;
}

void ClipAnimation::Advance(float dt, const AnimationSystem& system,
                            std::vector<PendingAnimationEvent>& events) {
    // Each frame covers `dt` out of the time left, which makes the fade even: with 0.1 left and
    // steps of 0.025 the blends are 0.25, 0.33, 0.5 and 1, leaving 75, 50, 25 and 0 percent of the
    // way to a still pose.
    const float blend = _fadeLeft > dt ? dt / _fadeLeft : 1.0f;
    _fadeLeft = std::max(0.0f, _fadeLeft - dt);
    bool anyEnded = false;
    for (auto& slot : _slots) {
        if (!slot->state.playing) {
            continue;
        }
        Step(*slot, dt, events);
        anyEnded = anyEnded || slot->ended;
        // Binding must come before OnlyBones is asked below, because that is true while nothing is
        // bound.
        if (!slot->bound) {
            slot->bindings = _targets.Bind(*slot->state.clip, GetWorld().Types());
            slot->bound = true;
        }
    }
    // A pose is left out only where the next one overwrites it whole: not while fading (each
    // pose of a fade starts from the one before), nor when a clip runs out (nothing else would
    // pose its end). So the pose of a figure that is behind is its playing clips at their last
    // sampled times, which is what Pose catches up to.
    const int framesPerPose =
        _targets.OnlyBones() ? system.FramesPerPose(GetTransform().Position()) : 1;
    // A figure that comes near is posed at once: a wait of 3 is cut to 0 when a pose is due every
    // frame. At 4 frames per pose, waits of 3, 2 and 1 are skipped and the fourth frame poses.
    _poseWait = std::min(_poseWait, framesPerPose - 1);
    if (_poseWait > 0 && blend == 1.0f && !anyEnded) {
        --_poseWait;
        _behind = true;
        return;
    }
    _poseWait = framesPerPose - 1;
    _behind = false;
    for (auto& slot : _slots) {
        if (!slot->state.playing) {
            continue;
        }
        _targets.Apply(slot->bindings, slot->sampleAt, blend);
        // The flag is cleared only after Apply, so the clip's last pose is still written.
        if (slot->ended) {
            slot->state.playing = false;
            slot->state.time = 0.0f;
        }
    }
}

void ClipAnimation::Pose() {
    if (!_behind) {
        return;
    }
    _behind = false;
    for (auto& slot : _slots) {
        if (slot->state.playing && slot->bound) {
            // `sampleAt` is used because `time` may have been set by game code since, or have run
            // past the clip's end. Blend 1 fits, as no pose is left out during a fade.
            _targets.Apply(slot->bindings, slot->sampleAt, 1.0f);
        }
    }
}

void ClipAnimation::RegisterType(TypeRegistry& registry) {
    // Content uses these strings, so renaming one breaks the content that names it. Play and Stop
    // are overloaded; the casts pick the Play that takes a clip name and the Stop that stops every
    // clip.
    registry.Add<ClipAnimation>("ClipAnimation")
        .Field("clips", &ClipAnimation::_clips)
        .Field("clip", &ClipAnimation::_clip)
        .Field("playAutomatically", &ClipAnimation::_playAutomatically)
        .Field("bones", &ClipAnimation::_bones)
        .Field("root", &ClipAnimation::_root)
        .Field("fade", &ClipAnimation::_fade)
        .Method("Play",
                static_cast<void (ClipAnimation::*)(const std::string&)>(&ClipAnimation::Play))
        .Method("Stop", static_cast<void (ClipAnimation::*)()>(&ClipAnimation::Stop));
}

}  // namespace ink
