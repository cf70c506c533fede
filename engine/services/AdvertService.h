#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Event.h"

namespace ink {

// Where full-screen interstitial adverts come from. The game polls readiness and asks for a
// show; loading happens in the background on the service's side and is never awaited. A real
// network plugs in here without the game changing.
class AdvertService {
public:
    virtual ~AdvertService() = default;

    virtual void ValidateIntegration() = 0;
    virtual std::string Version() const = 0;
    // Whether the player agreed to personalised adverts.
    virtual void SetConsent(bool consent) = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual bool IsInterstitialReady() = 0;
    // Starts loading one interstitial and returns at once.
    virtual void LoadInterstitial() = 0;
    // Shows the loaded interstitial over the game and returns at once; nothing without one.
    virtual void ShowInterstitial() = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    // Called every frame with the real time that passed (ServicesSystem); a service that loads
    // on its own threads ignores it.
    virtual void Tick(float realSeconds) {}
    // Goes on from a known state: with an interstitial loaded or none, and the service's own
    // draws from `seed`. A run that must repeat one recorded earlier (a replay) begins with it;
    // a service on the network has nothing of its own to set.
    virtual void StartOver(uint32_t seed, bool ready) {}

    // Raised once initialisation has finished.
    Event<>& InitializationCompleted() { return _initializationCompleted; }
    // Raised when a shown interstitial has been closed.
    Event<>& InterstitialClosed() { return _interstitialClosed; }

    // The service the game uses. Until one is installed the local stand-in answers.
    static AdvertService& Current();
    // Installs `service`; null goes back to a fresh local stand-in.
    static void SetCurrent(std::unique_ptr<AdvertService> service);

private:
    Event<> _initializationCompleted;
    Event<> _interstitialClosed;
};

// Adverts made on the device: a load becomes ready after `loadSeconds` of real time, or fails
// with the chance `failureRate`; a show hands the game's own promotion card to the presenter.
// Nothing leaves the device.
class LocalAdvertService final : public AdvertService {
public:
    struct Config {
        float loadSeconds = 1.0f;
        float failureRate = 0.0f;  // 0..1, drawn at each load
    };
    // Puts the interstitial on screen; calls `closed` once the player has closed it.
    using Presenter = std::function<void(std::function<void()> closed)>;

    LocalAdvertService() = default;
    explicit LocalAdvertService(Config config, uint32_t seed = 1);

    const Config& Settings() const { return _config; }
    void SetPresenter(Presenter presenter) { _presenter = std::move(presenter); }
    bool Showing() const { return _showing; }
    bool Consent() const { return _consent; }
    bool Inited() const { return _inited; }

    void ValidateIntegration() override;
    std::string Version() const override;
    void SetConsent(bool consent) override;
    void Init(const std::string& appKey) override;
    bool IsInterstitialReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void OnApplicationPause(bool paused) override;
    // A paused app loads nothing.
    void Tick(float realSeconds) override;
    void StartOver(uint32_t seed, bool ready) override;

private:
    enum class Load { None, Loading, Ready, Failed };

    Config _config;
    std::mt19937 _random{1};
    Presenter _presenter;
    Load _load = Load::None;
    bool _loadFails = false;
    float _loadLeft = 0.0f;
    bool _inited = false;
    bool _consent = false;
    bool _paused = false;
    bool _showing = false;
    // Lets a card that outlives this service (replaced in a test) close without reaching it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace ink
