/*
 * Plays a recorded match in place of live play. BeforeFrame picks up a requested path, Begin puts
 * the recording's input, settings and day in place of the player's own and starts its match, and
 * frames are then fed from the recording until it runs out or the watcher leaves. End undoes the
 * swap and loads the menu. While `_player` is set, the player's store and day are held here, so
 * the destructor has to give them back too.
 */
#include "app/ReplayWatch.h"

#include "app/MatchRecording.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/Application.h"
#include "game/flow/SceneNames.h"
#include "game/services/AskForReviewUI.h"

namespace {

constexpr std::string_view BANNER = "UI/ReplayBanner";

// What the watcher presses while a replay plays: only Back and Escape mean anything, to leave.
class LeaveKeys : public ink::InputEvents {
public:
    bool leave = false;

    // Keeps an earlier press: one poll can bring several events, and a later key must not clear
    // it.
    void KeyDown(ink::Key key) override { leave = leave || key == ink::Key::Escape; }
    void ButtonDown(const std::string& button) override {
        leave = leave || button == "Cancel" || button == "Decline";
    }
    void ButtonDownAlso(const std::string& button) override { ButtonDown(button); }
    void KeyUp(ink::Key) override {}
    void ButtonUp(const std::string&) override {}
    void SetAxis(const std::string&, float) override {}
    void TouchBegin(int, glm::vec2) override {}
    void TouchMove(int, glm::vec2) override {}
    void TouchEnd(int) override {}
    void PointerMove(glm::vec2) override {}
};

}  // namespace

ReplayWatch::~ReplayWatch() {
    if (_player) {
        _player->RemoveSourcesFrom(_game.input);
        GivePlayersBack();
    }
}

// Only for use after Begin has saved both: the day is put back unconditionally, so an earlier call
// would overwrite Today with an unsaved one.
void ReplayWatch::GivePlayersBack() {
    if (_playerStore) {
        ink::Settings::SetCurrent(std::move(_playerStore));
    }
    AskForReviewUI::Today = std::move(_playerDay);
}

void ReplayWatch::BeforeFrame(float& frameTime) {
    if (!_player) {
        const std::string path = ink::Application::TakeReplayToWatch();
        // A replay that is itself being played back asks for nothing.
        if (path.empty() || ink::Application::IsReplaying() || !Begin(path)) {
            return;
        }
        // BeginFrame gets `frameTime` by reference, so the run's own value is kept for the frame
        // on which the replay ends.
        _frameTimeBefore = frameTime;
    }
    bool pause = false;
    if (WatcherLeaves() || !_player->BeginFrame(_game.input, frameTime, pause)) {
        End();
        frameTime = _frameTimeBefore;
        return;
    }
    if (pause) {
        ink::Application::RequestPause();
    }
}

bool ReplayWatch::Begin(const std::string& path) {
    std::string error;
    const ink::InputNames names = _game.bindings.Names();
    std::optional<ink::Replay> replay = ink::Replay::Load(path, error, &names);
    if (!replay) {
        ink::Log::Error("Cannot watch the replay: ", error);
        return false;
    }
    if (replay->contentVersion != ink::Resources::ContentVersion()) {
        ink::Log::Warning(path, " was recorded with other content (version ",
                          replay->contentVersion, "), so it cannot be played.");
        return false;
    }
    _game.setLiveInput(false);
    ink::Application::SetReplaying(true);
    // Moved into the member before anything points at it: PlayBack keeps its address until the
    // scene loads.
    _replay = std::move(replay);
    _player = std::make_unique<ink::ReplayPlayer>(*_replay);
    _player->AddSourcesTo(_game.input);
    _playerStore = ink::Settings::Exchange(ink::Settings::InMemory(_replay->settings));
    _playerDay = AskForReviewUI::Today;
    // A recorded day of 0 leaves Today as it is.
    if (const int day = _replay->day) {
        AskForReviewUI::Today = [day] { return day; };
    }
    // The match begins as the recorded one did (MatchRecording), nothing of this run's last
    // match in it.
    _game.matches.PlayBack(*_replay);
    if (!_game.startMatch(_replay->start)) {
        ink::Log::Error("Cannot watch ", path, ".");
        // By now everything has been swapped, so a failed start needs the full End, unlike the
        // early returns above.
        End();
        return false;
    }
    // The watcher is told what plays and how to leave; the banner goes with the match.
    _game.world.Instantiate(std::string(BANNER));
    ink::Log::Info("Watching ", path);
    return true;
}

void ReplayWatch::End() {
    _player->RemoveSourcesFrom(_game.input);
    // The player was built on `*_replay`, so it goes first.
    _player.reset();
    _replay.reset();
    GivePlayersBack();
    ink::Application::SetReplaying(false);
    ink::Application::TakeReplayToWatch();  // the run's own presses ask for nothing
    _game.setLiveInput(true);
    ink::Log::Info("The replay is over; back to the menu.");
    // Loaded last, so the menu comes up with the player's own settings and live input.
    if (!_game.world.LoadSceneNow(std::string(SceneNames::MENU))) {
        ink::Log::Error("The menu did not load after the replay.");
    }
}

bool ReplayWatch::WatcherLeaves() {
    // Without devices nobody can leave, and the replay runs to its end.
    ink::SdlInputSource* devices = _game.devices();
    if (!devices) {
        return false;
    }
    LeaveKeys keys;
    devices->Poll(0.0, keys);
    return keys.leave;
}
