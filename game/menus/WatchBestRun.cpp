/*
 * Shows or hides a button by what Check reports for its place, and starts the replay when the
 * button is pressed. Awake makes that choice once and subscribes Watch, and OnDestroy takes the
 * subscription back. `_returning` is static, so the place outlives this component until
 * TakeReturning collects it.
 */
#include "game/menus/WatchBestRun.h"

#include <utility>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "game/flow/ReplayLibrary.h"

void WatchBestRun::Awake() {
    const ReplayLibrary::BestRunState state =
        ReplayLibrary(ReplayLibrary::InDataFolder()).Check(_place);
    // A state other than Playable hides the button, and only OtherContent shows the note, so the
    // two are never shown together by this code.
    GetEntity().SetActive(state == ReplayLibrary::BestRunState::Playable);
    if (ink::Entity* note = _otherContent.Get()) {
        note->SetActive(state == ReplayLibrary::BestRunState::OtherContent);
    }
    if (ink::Button* button = GetComponent<ink::Button>()) {
        button->OnClick().Subscribe(this, &WatchBestRun::Watch);
    }
}

void WatchBestRun::OnDestroy() {
    if (ink::Button* button = GetComponent<ink::Button>()) {
        button->OnClick().Unsubscribe(this, &WatchBestRun::Watch);
    }
}

void WatchBestRun::Watch() {
    // While a run is replayed, its own presses of this button ask for nothing.
    if (ink::Application::IsReplaying()) {
        return;
    }
    const ReplayLibrary library(ReplayLibrary::InDataFolder());
    // The file may have gone, or been replaced, since the menu opened.
    if (library.Check(_place) != ReplayLibrary::BestRunState::Playable) {
        ink::Log::Warning("The best run at ", _place, " can no longer be watched.");
        GetEntity().SetActive(false);
        return;
    }
    // Set before the event and the replay, and only once the second check has passed, so a refused
    // press leaves no place to return to.
    _returning = _place;
    OnWatch.Raise();
    ink::Application::WatchReplay(library.BestRun(_place)->string());
}

std::string WatchBestRun::TakeReturning() {
    return std::exchange(_returning, std::string());
}

void WatchBestRun::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<WatchBestRun>("WatchBestRun")
        .Field("_place", &WatchBestRun::_place)
        .Field("_otherContent", &WatchBestRun::_otherContent);
}
