#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/input/Replay.h"

namespace ink {
class TypeRegistry;
}

// Decides when an interstitial advert is shown and drives the advert service: starts it once per
// run, keeps one interstitial loaded and forwards the app's pause state. The match controllers
// call the three entry points; each counts its calls and shows an advert only on some of them.
// Nothing reaches the service unless the player has accepted the start policy at that moment,
// and NoAds turns all of it off.
class InterstitialIntegration : public ink::Component {
public:
    static constexpr int32_t GAME_OVER_SURVIVAL_EVERY = 3;
    static constexpr int32_t GAME_OVER_LEVELS_EVERY = 2;
    static constexpr int32_t START_LEVEL_EVERY = 3;
    static constexpr int32_t START_LEVEL_FROM = 3;
    static constexpr float PARTNER_CHANCE = 0.3f;
    static constexpr std::string_view PARTNER_NAME = "Corvane Studios GooglePlay";
    static constexpr std::string_view PUBLISHER_NAME = "Halvern Studios GooglePlay";

    // Set in the content (the keys the advert service issued for this app).
    std::string MEDIATION_APP_KEY_PUBLISHER = "4f1c2a9e7";
    std::string MEDIATION_APP_KEY_PARTNER = "b83d06e51";
    std::string MEDIATION_APP_KEY = MEDIATION_APP_KEY_PUBLISHER;

    static void ShowInterstialGameOverSurvival();
    static void ShowInterstialGameOverLevels();
    static void ShowInterstialStartLevel();

    static bool Inited() { return _inited; }
    static const std::string& Name() { return NAME; }
    static int32_t AdCounter() { return _adCounter; }
    static int32_t AdCounterGameStart() { return _adCounterGameStart; }
    // Forgets this run's variant and counters, as a new run of the app does.
    static void ResetRun();
    // What a match takes over from earlier in the run (the variant, the counters, a loaded
    // interstitial), and the same taken up again, the service's draws from `seed`.
    static void CarryInto(ink::Replay::Settings& carried);
    static void TakeOver(const ink::Replay::Settings& carried, uint32_t seed);

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void SdkInitializationCompletedEvent();
    void OnApplicationPause(bool paused);
    // Advert consent follows the player's tracking choice, never a blanket yes.
    static void ApplyConsent();
    // At the counted call: shows the loaded interstitial, or asks for one for the next time.
    static void ShowOrLoad();
    static bool Allowed();
    // Counts a game over on the counter both game-over entry points share; true on every
    // `every`th, which starts the count again.
    static bool GameOverDue(int32_t every);

    inline static bool _inited = false;
    inline static std::string NAME;
    inline static int32_t _adCounter = 0;
    inline static int32_t _adCounterGameStart = 0;
};
