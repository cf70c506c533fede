/*
 * Dresses a level's menu button from the saved progress: locked levels turn grey and lose their
 * button, the newest unlocked one turns green, and a best time is shown if there is one. This
 * happens once, at the first enable, so progress made later does not show on the same instance.
 */
#include "game/menus/LevelButton.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/model/GameModel.h"
#include "game/ui/HudFormat.h"

void LevelButton::OnEnable() {
    if (_dressed) {
        return;
    }
    _dressed = true;
    const int32_t unlocked = GameModel::LevelUnlocked();
    ink::Image* face = GetComponent<ink::Image>();
    // With 3 unlocked, levels up to 3 are open and 4 is locked.
    const bool locked = unlocked < _levelIndex;
    if (locked) {
        if (ink::Button* button = GetComponent<ink::Button>()) {
            // Unpressable from now on, although the component itself goes at the frame's end.
            button->SetInteractable(false);
            GetWorld().Destroy(button);
        }
        if (face) {
            face->SetColor(glm::vec4(LOCKED_GREY, LOCKED_GREY, LOCKED_GREY, 0.5f));
        }
    }
    // Only the newest unlocked level is coloured; earlier ones keep their content colour.
    if (unlocked == _levelIndex && face) {
        face->SetColor(glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    }
    if (ink::Entity* mark = _lockedMark.Get()) {
        mark->SetActive(locked);
    }
    if (ink::Text* best = _bestTime.Get()) {
        const float seconds = GameModel::LevelBestTime(_levelIndex);
        // Zero means no time to show, so the text is emptied and hidden.
        best->SetText(seconds > 0.0f ? "BEST " + FormatClock(seconds) : "");
        best->GetEntity().SetActive(seconds > 0.0f);
    }
}

void LevelButton::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<LevelButton>("LevelButton")
        .Field("_levelIndex", &LevelButton::_levelIndex)
        .Field("_lockedMark", &LevelButton::_lockedMark)
        .Field("_bestTime", &LevelButton::_bestTime);
}
