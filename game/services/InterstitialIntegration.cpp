/*
 * Chooses the moments for interstitial adverts and passes consent, loading and pause changes on to
 * the advert service. Start initialises the service once per run under one of two names, then sees
 * that an interstitial is loading or ready. The static entry points count their calls and, when a
 * turn comes up, go through ShowOrLoad. The counters, the name and the started flag are static, so
 * they carry over from one component to the next; CarryInto and TakeOver move them through a
 * replay's settings.
 */
#include "game/services/InterstitialIntegration.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/services/AdvertService.h"
#include "engine/services/AnalyticsService.h"
#include "game/model/GameModel.h"
#include "game/services/PrivacyPolicy.h"

namespace {

constexpr const char* NOT_THIS_TIME = "Don't display Interstitial";
constexpr const char* INITED = "adverts.inited";
constexpr const char* PARTNER = "adverts.partner";
constexpr const char* READY = "adverts.ready";
constexpr const char* GAME_OVERS = "adverts.gameOvers";
constexpr const char* LEVEL_STARTS = "adverts.levelStarts";

int IntOf(const ink::Replay::Settings& values, const char* key) {
    const auto found = values.find(key);
    // A missing key and a value of another type both read as 0, so an empty map means not started,
    // nothing ready and counters at zero.
    const int* n = found == values.end() ? nullptr : std::get_if<int>(&found->second);
    return n ? *n : 0;
}

}  // namespace

bool InterstitialIntegration::Allowed() {
    // Read afresh at each call, so withdrawn consent or a newly set NoAds counts from the next
    // call on.
    return !GameModel::NoAds && PrivacyPolicy::IsAccepted();
}

void InterstitialIntegration::ApplyConsent() {
    ink::AdvertService::Current().SetConsent(PrivacyPolicy::TrackingAllowed());
}

void InterstitialIntegration::ShowOrLoad() {
    ink::AdvertService& adverts = ink::AdvertService::Current();
    // The caller has already reset its counter, so a turn that finds nothing ready is spent on
    // loading; the advert waits for a later turn.
    const bool ready = adverts.IsInterstitialReady();
    ink::Log::Info(NAME, " interstitial ready: ", ready ? "true" : "false");
    if (ready) {
        adverts.ShowInterstitial();
    } else {
        adverts.LoadInterstitial();
    }
}

bool InterstitialIntegration::GameOverDue(int32_t every) {
    // Game overs while adverts are not allowed are not counted at all.
    if (!Allowed()) {
        return false;
    }
    // The counter is shared but the limits differ. With a limit of 3, two calls return false and
    // the third true. After two survival game overs the counter is 2, so a levels game over, limit
    // 2, raises it to 3 and is due at once; hence a comparison by order, not equality.
    if (++_adCounter < every) {
        ink::Log::Info(NOT_THIS_TIME);
        return false;
    }
    _adCounter = 0;
    return true;
}

void InterstitialIntegration::ShowInterstialGameOverSurvival() {
    if (GameOverDue(GAME_OVER_SURVIVAL_EVERY)) {
        ShowOrLoad();
    }
}

void InterstitialIntegration::ShowInterstialGameOverLevels() {
    if (!GameOverDue(GAME_OVER_LEVELS_EVERY)) {
        return;
    }
    // The death's turn for an advert stands in for the next level start's, shown or not.
    GameModel::GameLevelsShowedAdOnDeath = true;
    ShowOrLoad();
}

void InterstitialIntegration::ShowInterstialStartLevel() {
    if (!Allowed()) {
        return;
    }
    // Counted before the level check, so starts of early levels add up without showing anything.
    // Three starts below START_LEVEL_FROM leave the counter at 3, and the first start at level
    // index 3 makes it 4 and is due immediately.
    ++_adCounterGameStart;
    if (GameModel::LevelIndex < START_LEVEL_FROM) {
        return;
    }
    if (_adCounterGameStart < START_LEVEL_EVERY) {
        ink::Log::Info(NOT_THIS_TIME);
        return;
    }
    _adCounterGameStart = 0;
    ShowOrLoad();
}

void InterstitialIntegration::ResetRun() {
    // With the flag cleared, the next permitted Start draws a name again and initialises the
    // service again.
    _inited = false;
    NAME.clear();
    _adCounter = 0;
    _adCounterGameStart = 0;
}

void InterstitialIntegration::CarryInto(ink::Replay::Settings& carried) {
    // Flags are stored as int because IntOf reads nothing else back.
    carried[INITED] = int(_inited);
    carried[PARTNER] = int(NAME == PARTNER_NAME);
    carried[READY] = int(ink::AdvertService::Current().IsInterstitialReady());
    carried[GAME_OVERS] = _adCounter;
    carried[LEVEL_STARTS] = _adCounterGameStart;
}

void InterstitialIntegration::TakeOver(const ink::Replay::Settings& carried, uint32_t seed) {
    _adCounter = IntOf(carried, GAME_OVERS);
    _adCounterGameStart = IntOf(carried, LEVEL_STARTS);
    ink::AdvertService& adverts = ink::AdvertService::Current();
    if (IntOf(carried, INITED) != 0 && !_inited) {
        // A replay played in a run of its own: the menu that started the service never ran.
        const bool partner = IntOf(carried, PARTNER) != 0;
        NAME = partner ? PARTNER_NAME : PUBLISHER_NAME;
        ApplyConsent();
        adverts.Init(NAME);  // the menu holds the app keys; this service only logs one
        _inited = true;
    }
    // Runs whether or not the service was started above, so the seed and the ready state are set
    // for a replay within the same run too.
    adverts.StartOver(seed, IntOf(carried, READY) != 0);
}

void InterstitialIntegration::OnEnable() {
    ink::AdvertService::Current().InitializationCompleted().Subscribe(
        this, &InterstitialIntegration::SdkInitializationCompletedEvent);
    ink::Application::PauseChanged().Subscribe(this, &InterstitialIntegration::OnApplicationPause);
}

void InterstitialIntegration::OnDisable() {
    // Must name the same object and methods as OnEnable, or the service and the application would
    // keep calling a disabled component.
    ink::AdvertService::Current().InitializationCompleted().Unsubscribe(
        this, &InterstitialIntegration::SdkInitializationCompletedEvent);
    ink::Application::PauseChanged().Unsubscribe(this,
                                                 &InterstitialIntegration::OnApplicationPause);
}

void InterstitialIntegration::Start() {
    if (!Allowed()) {
        return;
    }
    ink::AdvertService& adverts = ink::AdvertService::Current();
    if (!_inited) {
        // A draw up to and including 0.3 picks the partner; the name and the key must come from
        // the same draw.
        const bool partner = ink::Random::Value() <= PARTNER_CHANCE;
        NAME = partner ? PARTNER_NAME : PUBLISHER_NAME;
        MEDIATION_APP_KEY = partner ? MEDIATION_APP_KEY_PARTNER : MEDIATION_APP_KEY_PUBLISHER;
        adverts.ValidateIntegration();
        ink::Log::Info("Advert service ", adverts.Version());
        // Consent goes in ahead of Init, so the service does not start without knowing the
        // player's choice.
        ApplyConsent();
        adverts.Init(MEDIATION_APP_KEY);
        // The switches are read, changed in one place and written back, which leaves the others as
        // they were.
        ink::AnalyticsSwitches switches = ink::AnalyticsService::Current().Switches();
        switches.limitUserTracking = true;
        ink::AnalyticsService::Current().SetSwitches(switches);
        _inited = true;
        ink::Log::Info("ADS inited ", NAME);
    }
    // Outside the once-per-run block: each later component's Start also tops up the interstitial,
    // and passes consent again because the choice may have changed since.
    if (!adverts.IsInterstitialReady()) {
        ApplyConsent();
        adverts.LoadInterstitial();
    }
}

void InterstitialIntegration::SdkInitializationCompletedEvent() {
    ink::Log::Info("Advert service initialised");
}

void InterstitialIntegration::OnApplicationPause(bool paused) {
    ink::AdvertService::Current().OnApplicationPause(paused);
}

void InterstitialIntegration::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<InterstitialIntegration>("InterstitialIntegration")
        .Field("MEDIATION_APP_KEY_PUBLISHER", &InterstitialIntegration::MEDIATION_APP_KEY_PUBLISHER)
        .Field("MEDIATION_APP_KEY_PARTNER", &InterstitialIntegration::MEDIATION_APP_KEY_PARTNER);
}
