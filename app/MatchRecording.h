#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"

// One replay per match: a match begins when a survival location or a level loads (from the
// menu, a restart, the next level, the command line) and ends when the next scene loads or the
// run ends. Each match gets a seed of its own: the first the run's, the next ones drawn from it,
// so a seeded run repeats match for match. Its recording stays in memory until the match is over;
// then the replay library keeps it. A match that plays a replay back begins as its recording did,
// and is not recorded.
class MatchRecording {
public:
    MatchRecording(ink::World& world, ink::InputSystem& input, unsigned runSeed);
    ~MatchRecording();
    MatchRecording(const MatchRecording&) = delete;
    MatchRecording& operator=(const MatchRecording&) = delete;

    // The match of the next scene to load plays `replay` back (it must outlive that load).
    void PlayBack(const ink::Replay& replay);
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
};
