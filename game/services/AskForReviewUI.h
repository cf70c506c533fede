#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"

namespace ink {
class TypeRegistry;
}

// Asks the player to rate the game: from the third run on, at most once a day (by day of the
// month), and only with the start policy accepted.
class AskForReviewUI : public ink::Component {
public:
    static constexpr std::string_view DAY_SHOWN_REVIEW = "DAY_SHOWN_REVIEW";
    static constexpr std::string_view LAUNCH_COUNTER = "LAUNCH_COUNTER";
    static constexpr float OPEN_DELAY = 0.3f;
    static constexpr float OPEN_DELAY_SPREAD = 0.3f;

    inline static ink::Handle<AskForReviewUI> Instance;

    static int32_t DayShownReview();
    static void SetDayShownReview(int32_t day);
    static int32_t LaunchCounter();
    static void SetLaunchCounter(int32_t count);

    // Whether the prompt may open on day of the month `today` with what is stored now.
    static bool MayShow(int32_t today);
    // Today's day of the month (1..31, local time); tests and replays set their own.
    inline static std::function<int32_t()> Today;
    static int32_t TodayOfMonth();
    // A new run of the app: the next enable counts a launch again.
    static void ResetRun() { didLogLaunch = false; }

    void OpenWindow();
    void CloseWindow();
    void OnButtonDoReview();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    inline static bool didLogLaunch = false;

    ink::Handle<ink::Entity> _window;
    std::string _storeWebPrefix;
    std::string _storeAppPrefix;
};
