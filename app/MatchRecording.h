#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"

// One replay per match: a match begins when a survival location or a level loads (from the
// menu, a restart, the next level, the command line). Its replay ends TAIL_SECONDS after the
// match is decided (game over, the level won or lost), so that it shows the result and not the
// panel after it; or when the next scene loads or the run ends first; or once it holds what a
// replay may (Replay::MAX_*: a match left on its pause panel for hours keeps two of them).
// Each match gets a seed of its own: the first the run's, the next ones drawn from it, so a
// seeded run repeats match for match. Its recording stays in memory until it ends; then the
// replay library keeps it. A match that plays a replay back begins as its recording did, and
// is not recorded.
class MatchRecording {
public:
    // Real seconds a replay goes on after its match is decided.
    static constexpr double TAIL_SECONDS = 2.0;

    MatchRecording(ink::World& world, ink::InputSystem& input, unsigned runSeed);
    ~MatchRecording();
    MatchRecording(const MatchRecording&) = delete;
    MatchRecording& operator=(const MatchRecording&) = delete;

    // The match of the next scene to load plays `replay` back (it must outlive that load).
    void PlayBack(const ink::Replay& replay);
    // Between two frames (Runtime::Frame, Runtime::Clock): ends the recording once its match
    // was decided TAIL_SECONDS ago, or once it is full.
    void BetweenFrames();
    // Ends the match in play, if one is recorded: the run is over.
    void Finish();
    // The recording of the match in play, if one is recorded.
    const ink::Replay* Current() const { return _recording ? &*_recording : nullptr; }

private:
    void SceneLoading(const std::string& scene);
    void Begin(const std::string& start);
    void PauseRequested();

    ink::World& _world;
    ink::InputSystem& _input;
    std::mt19937 _seeds;
    unsigned _nextSeed;
    const ink::Replay* _playNext = nullptr;
    std::optional<ink::Replay> _recording;
    std::unique_ptr<ink::ReplayRecorder> _recorder;  // into _recording
    std::optional<double> _decidedAt;                // the world's unscaled time
    double _lookedAt = 0.0;
};
