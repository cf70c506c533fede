/*
 * Holds the process-wide advert service and a local one that imitates a network's timing and
 * failures. After Init, LoadInterstitial starts a countdown that Tick runs down to ready or
 * failed; ShowInterstitial uses up a ready one and raises InterstitialClosed once the presenter
 * reports back. A new load has to be asked for after each show or failure.
 */
#include "engine/services/AdvertService.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace ink {
namespace {

std::unique_ptr<AdvertService>& Installed() {
    static std::unique_ptr<AdvertService> service = std::make_unique<LocalAdvertService>();
    return service;
}

}  // namespace

AdvertService& AdvertService::Current() {
    return *Installed();
}

// The former service is destroyed here, so a reference from Current must not be kept across this
// call.
void AdvertService::SetCurrent(std::unique_ptr<AdvertService> service) {
    Installed() = service ? std::move(service) : std::make_unique<LocalAdvertService>();
}

LocalAdvertService::LocalAdvertService(Config config, uint32_t seed)
    : _config(config), _random(seed) {
    _config.loadSeconds = std::max(0.0f, _config.loadSeconds);
    _config.failureRate = std::clamp(_config.failureRate, 0.0f, 1.0f);
}

void LocalAdvertService::Tick(float seconds) {
    if (_load != Load::Loading || _paused) {
        return;
    }
    _loadLeft -= seconds;
    if (_loadLeft <= 0.0f) {
        _load = _loadFails ? Load::Failed : Load::Ready;
        Log::Info(_loadFails ? "Local interstitial failed to load" : "Local interstitial loaded");
    }
}

// Resets only the load and the random draws. Init, consent, pause and a card on screen keep their
// state, so `ready` shows in IsInterstitialReady only once Init has run.
void LocalAdvertService::StartOver(uint32_t seed, bool ready) {
    _random.seed(seed);
    _load = ready ? Load::Ready : Load::None;
    _loadFails = false;
    _loadLeft = 0.0f;
}

void LocalAdvertService::ValidateIntegration() {
    Log::Info("Local adverts: nothing to validate, no network is used.");
}

std::string LocalAdvertService::Version() const {
    return "local adverts 1.0";
}

void LocalAdvertService::SetConsent(bool consent) {
    _consent = consent;
}

void LocalAdvertService::Init(const std::string& appKey) {
    if (_inited) {
        return;
    }
    _inited = true;
    Log::Info("Local adverts started for app key ", appKey);
    InitializationCompleted().Raise();
}

bool LocalAdvertService::IsInterstitialReady() {
    return _inited && _load == Load::Ready && !_showing;
}

// The outcome is drawn now and revealed when the countdown ends; a zero failure rate draws nothing
// from the generator. With loadSeconds 1.0 and ticks of 0.4, the time left goes 0.6, 0.2, -0.2 and
// the third tick finishes the load.
void LocalAdvertService::LoadInterstitial() {
    if (!_inited || _load == Load::Loading || _load == Load::Ready) {
        return;
    }
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    _loadFails = _config.failureRate > 0.0f && unit(_random) < _config.failureRate;
    _loadLeft = _config.loadSeconds;
    _load = Load::Loading;
    // Lets a load time of zero finish within this call, unless the app is paused.
    Tick(0.0f);
}

void LocalAdvertService::ShowInterstitial() {
    if (!IsInterstitialReady()) {
        Log::Warning("Asked to show an interstitial with none loaded; nothing shown.");
        return;
    }
    // The interstitial is used up before the presenter runs, so a handler of InterstitialClosed
    // can already load the next one.
    _load = Load::None;
    _showing = true;
    auto closed = [this, alive = std::weak_ptr<bool>(_alive)] {
        // The expiry test must come first, as `_showing` cannot be read once the service is gone.
        // A repeated call after closing raises nothing.
        if (alive.expired() || !_showing) {
            return;
        }
        _showing = false;
        InterstitialClosed().Raise();
    };
    if (_presenter) {
        _presenter(closed);
    } else {
        // Nothing can draw a card (a test world without widgets): it closes at once.
        closed();
    }
}

void LocalAdvertService::OnApplicationPause(bool paused) {
    _paused = paused;
}

}  // namespace ink
