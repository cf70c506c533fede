/*
 * Puts up an advert card from a template and holds the time scale and the volume at zero while it
 * is there. Enabling saves both values and starts the countdown, Update runs it down, and Close
 * does nothing until it reaches zero. Close and OnDestroy both go through Release, where
 * `_holding` lets only the first call restore the values and run the callback.
 */
#include "game/services/InterstitialCard.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void InterstitialCard::Present(const std::string& path, std::function<void()> closed) {
    ink::Entity* entity =
        ink::World::HasCurrent() ? ink::World::Current().Instantiate(path) : nullptr;
    InterstitialCard* card = entity ? entity->GetComponentInChildren<InterstitialCard>() : nullptr;
    if (!card) {
        ink::Log::Error("No interstitial card at \"", path, "\"; the advert closes unseen.");
        // The template was created but holds no card, so it is removed again rather than left in
        // the scene.
        if (entity) {
            ink::World::Current().Destroy(entity);
        }
        // The caller still hears back, so whatever waits for the advert to close can go on.
        if (closed) {
            closed();
        }
        return;
    }
    // A card asked for at a game over stays up if the player's scene changes underneath it.
    ink::World::Current().DontDestroyOnLoad(entity);
    card->_closed = std::move(closed);
}

void InterstitialCard::OnEnable() {
    _left = _countdownSeconds;
    _savedTimeScale = ink::Time::TimeScale();
    _savedVolume = ink::Audio::Volume();
    ink::Time::SetTimeScale(0.0f);
    ink::Audio::SetVolume(0.0f);
    _holding = true;
    ShowCountdown();
}

void InterstitialCard::Update() {
    if (_left > 0.0f) {
        // The card's own pause has stopped scaled time, so the countdown needs real time. The
        // clamp makes the last step land on exactly 0.
        _left = std::max(0.0f, _left - ink::Time::UnscaledDeltaTime());
        ShowCountdown();
    }
}

void InterstitialCard::ShowCountdown() {
    const bool closable = _left <= 0.0f;
    if (_closeButton) {
        _closeButton->SetInteractable(closable);
    }
    if (_countdownText) {
        // Rounded up, so 2.1 seconds left reads "Close in 3" and the last number before CLOSE is
        // 1.
        _countdownText->SetText(closable ? "CLOSE"
                                         : "Close in " + std::to_string(int(std::ceil(_left))));
    }
}

void InterstitialCard::Close() {
    if (_left > 0.0f) {
        return;
    }
    // The game is given back at once; the Release in OnDestroy then finds `_holding` cleared and
    // does nothing.
    Release();
    GetWorld().Destroy(&GetEntity());
}

void InterstitialCard::OnDestroy() {
    Release();
}

void InterstitialCard::Release() {
    if (!_holding) {
        return;
    }
    // Cleared before the callback runs, so a callback that leads back here cannot run the release
    // twice.
    _holding = false;
    // A scene that started meanwhile set its own time scale; the card only undoes its own pause.
    if (ink::World::HasCurrent() && ink::Time::TimeScale() == 0.0f) {
        ink::Time::SetTimeScale(_savedTimeScale);
    }
    ink::Audio::SetVolume(_savedVolume);
    if (auto closed = std::move(_closed)) {
        closed();
    }
}

void InterstitialCard::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<InterstitialCard>("InterstitialCard")
        .Field("_closeButton", &InterstitialCard::_closeButton)
        .Field("_countdownText", &InterstitialCard::_countdownText)
        .Field("_countdownSeconds", &InterstitialCard::_countdownSeconds)
        .Method("Close", &InterstitialCard::Close);
}
