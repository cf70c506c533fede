/*
 * Counts the runs of the app in the stored settings and opens a rating window after a short random
 * delay when the stored state permits it. OnEnable drives the flow: it counts the run, hides the
 * window, asks MayShow and schedules OpenWindow, which stores the day. The static flag
 * didLogLaunch outlives each component, so enabling another one in the same run does not count
 * again.
 */
#include "game/services/AskForReviewUI.h"

#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Settings.h"
#include "game/services/PrivacyPolicy.h"
#include "game/services/StoreAddress.h"

namespace {

int32_t ReadInt(std::string_view key, int32_t defaultValue) {
    return ink::Settings::Current().GetInt(std::string(key), defaultValue);
}

}  // namespace

int32_t AskForReviewUI::DayShownReview() {
    return ReadInt(DAY_SHOWN_REVIEW, 0);
}

void AskForReviewUI::SetDayShownReview(int32_t day) {
    ink::Settings::Current().SetInt(std::string(DAY_SHOWN_REVIEW), day);
}

int32_t AskForReviewUI::LaunchCounter() {
    // Starting from -1, the first run stores 0, the second 1 and the third 2, the first value to
    // pass MayShow's `> 1`.
    return ReadInt(LAUNCH_COUNTER, -1);
}

void AskForReviewUI::SetLaunchCounter(int32_t count) {
    ink::Settings::Current().SetInt(std::string(LAUNCH_COUNTER), count);
}

int32_t AskForReviewUI::TodayOfMonth() {
    if (Today) {
        return Today();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

bool AskForReviewUI::MayShow(int32_t today) {
    // A day never stored reads as 0, which no calendar day equals, so the first prompt is not held
    // back.
    return today != DayShownReview() && PrivacyPolicy::IsAccepted() && LaunchCounter() > 1;
}

void AskForReviewUI::OnEnable() {
    Instance = this;
    if (!didLogLaunch) {
        SetLaunchCounter(LaunchCounter() + 1);
        didLogLaunch = true;
    }
    const int32_t today = TodayOfMonth();
    ink::Log::Info("Review prompt: launch ", LaunchCounter(), ", day ", today, ", last shown ",
                   DayShownReview());
    CloseWindow();
    if (MayShow(today)) {
        // A draw of 0.5 gives 0.3 + 0.3 * 0.5 = 0.45 as the delay.
        Invoke("OpenWindow", OPEN_DELAY + OPEN_DELAY_SPREAD * ink::Random::Value());
    }
}

void AskForReviewUI::OnDisable() {
    // Another component may have taken Instance since; it must keep it.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void AskForReviewUI::OpenWindow() {
    // Stored on opening, not on an answer, so ignoring the window also uses up the day.
    SetDayShownReview(TodayOfMonth());
    if (ink::Entity* window = _window.Get()) {
        window->SetActive(true);
    }
}

void AskForReviewUI::CloseWindow() {
    if (ink::Entity* window = _window.Get()) {
        window->SetActive(false);
    }
}

void AskForReviewUI::OnButtonDoReview() {
    const std::string address =
        StorePageAddress(_storeWebPrefix, _storeAppPrefix, ink::Application::Identifier());
    ink::Application::OpenURL(address);
    CloseWindow();
}

void AskForReviewUI::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<AskForReviewUI>("AskForReviewUI")
        .Field("_window", &AskForReviewUI::_window)
        .Field("_storeWebPrefix", &AskForReviewUI::_storeWebPrefix)
        .Field("_storeAppPrefix", &AskForReviewUI::_storeAppPrefix)
        .Method("OpenWindow", &AskForReviewUI::OpenWindow)
        .Method("CloseWindow", &AskForReviewUI::CloseWindow)
        .Method("OnButtonDoReview", &AskForReviewUI::OnButtonDoReview);
}
