#include "app/MatchRecording.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Trace.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Settings.h"
#include "game/GameTrace.h"
#include "game/flow/MatchStart.h"
#include "game/flow/ReplayLibrary.h"
#include "game/services/AskForReviewUI.h"

MatchRecording::MatchRecording(ink::World& world, ink::InputSystem& input, unsigned runSeed)
    : _world(world), _input(input), _seeds(runSeed), _nextSeed(runSeed) {
    _world.SceneLoading().Subscribe(this, &MatchRecording::SceneLoading);
    ink::Application::PauseRequested().Subscribe(this, &MatchRecording::PauseRequested);
}

MatchRecording::~MatchRecording() {
    _world.SceneLoading().Unsubscribe(this, &MatchRecording::SceneLoading);
    ink::Application::PauseRequested().Unsubscribe(this, &MatchRecording::PauseRequested);
    if (_recorder && _input.Recorder() == _recorder.get()) {
        _input.SetRecorder(nullptr);
    }
}

void MatchRecording::PlayBack(const ink::Replay& replay) {
    _playNext = &replay;
}

void MatchRecording::SceneLoading(const std::string& scene) {
    // The match that ends is still all there: its end is read before it goes.
    Finish();
    // A replay plays in the scene that loads next, or in none.
    const ink::Replay* replay = std::exchange(_playNext, nullptr);
    const std::string start = MatchStart::Of(scene);
    if (start.empty()) {
        return;
    }
    if (replay) {
        MatchStart::Begin(_world, replay->seed, replay->carried);
    } else if (!ink::Application::IsReplaying()) {
        Begin(start);
    }
}

void MatchRecording::Begin(const std::string& start) {
    _recording.emplace();
    _decidedAt.reset();
    ink::Replay& replay = *_recording;
    replay.seed = std::exchange(_nextSeed, static_cast<unsigned>(_seeds()));
    replay.contentVersion = ink::Resources::ContentVersion();
    replay.start = start;
    replay.settings = ink::Settings::Current().All();
    replay.day = AskForReviewUI::TodayOfMonth();
    replay.carried = MatchStart::Carried();
    MatchStart::Begin(_world, replay.seed, replay.carried);
    _lookedAt = _world.Time().unscaledTime;  // the match's clock, started over
    _recorder = std::make_unique<ink::ReplayRecorder>(replay);
    _input.SetRecorder(_recorder.get());
}

void MatchRecording::PauseRequested() {
    if (_recorder) {
        _recorder->PauseRequested();
    }
}

void MatchRecording::BetweenFrames() {
    if (!_recording) {
        return;
    }
    if (_recorder->Full()) {
        ink::Log::Warning("The match has run longer than a replay keeps (",
                          int(ink::Replay::MAX_SECONDS / 60.0),
                          " minutes); its replay ends here and the match goes on.");
        Finish();
        return;
    }
    // How the match stands is a search of the world: a few times a second is enough.
    constexpr double LOOK_EVERY = 0.1;
    const double now = _world.Time().unscaledTime;
    if (!_decidedAt && now - _lookedAt >= LOOK_EVERY) {
        _lookedAt = now;
        const std::string outcome = GameTrace::Outcome(_world);
        if (!outcome.empty() && outcome != "playing") {
            _decidedAt = now;
        }
    }
    if (_decidedAt && now - *_decidedAt >= TAIL_SECONDS) {
        Finish();
    }
}

void MatchRecording::Finish() {
    if (!_recording) {
        return;
    }
    if (_input.Recorder() == _recorder.get()) {
        _input.SetRecorder(nullptr);
    }
    const nlohmann::json end = ink::Trace::Snapshot(_world);
    ink::Replay replay = std::move(*_recording);
    _recording.reset();
    _recorder.reset();
    // Written now that the match is over, so recording never costs a frame of play; a run
    // that keeps nothing on disk keeps no replay either.
    if (const std::filesystem::path folder = ReplayLibrary::InDataFolder(); !folder.empty()) {
        ReplayLibrary(folder).Save(std::move(replay), end);
    }
}
