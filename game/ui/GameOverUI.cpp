/*
 * Fills the game-over panel from the game model at the moment it is enabled, so the model must
 * hold the match's final time, record flag and stars before the panel is shown. Nothing refreshes
 * it while it stays open. Both star rows go through SetStars, which copies one of two template
 * images onto each star.
 */
#include "game/ui/GameOverUI.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/model/GameModel.h"
#include "game/ui/HudFormat.h"

namespace {

void SetText(const ink::Handle<ink::Text>& text, std::string value) {
    if (ink::Text* t = text.Get()) {
        t->SetText(std::move(value));
    }
}

}  // namespace

void GameOverUI::OnEnable() {
    SetText(_secondsAmountText, FormatSeconds(GameModel::TimeSurvived) + " Seconds");
    SetText(_highScoreText,
            "Your Top Score: " + FormatSeconds(GameModel::HighScore()) + " seconds");
    SetText(_playLevelsText, std::to_string(GameModel::LevelIndexMax) + " Levels");
    if (ink::Entity* record = _newRecordText.Get()) {
        record->SetActive(GameModel::NewHighScore);
    }
    SetStarsTop(GameModel::GetStarsSurvivalLevel(GameModel::LevelIndexSurvival));
    SetStarsCurrent(GameModel::SurvivalStarsCurrent);
}

void GameOverUI::SetStarsTop(int count) {
    SetStars(_starsTop, count);
}

void GameOverUI::SetStarsCurrent(int count) {
    SetStars(_starsCurrent, count);
}

// The first `count` images take the full look and the rest the empty one: a count of 2 over three
// images fills indexes 0 and 1. A count above the row's size fills the whole row, and zero or less
// leaves it empty.
void GameOverUI::SetStars(const std::vector<ink::Handle<ink::Image>>& images, int count) const {
    const ink::Image* full = _starFull.Get();
    const ink::Image* empty = _starEmpty.Get();
    for (size_t i = 0; i < images.size(); ++i) {
        ink::Image* image = images[i].Get();
        if (!image) {
            continue;
        }
        // The empty look goes on first, so stars filled by an earlier call are cleared when the
        // count drops.
        if (empty) {
            image->CopyLook(*empty);
        }
        if (full && int(i) < count) {
            image->CopyLook(*full);
        }
    }
}

void GameOverUI::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<GameOverUI>("GameOverUI")
        .Field("_secondsAmountText", &GameOverUI::_secondsAmountText)
        .Field("_highScoreText", &GameOverUI::_highScoreText)
        .Field("_playLevelsText", &GameOverUI::_playLevelsText)
        .Field("_newRecordText", &GameOverUI::_newRecordText)
        .Field("_starFull", &GameOverUI::_starFull)
        .Field("_starEmpty", &GameOverUI::_starEmpty)
        .Field("_starsTop", &GameOverUI::_starsTop)
        .Field("_starsCurrent", &GameOverUI::_starsCurrent)
        .Method("SetStarsTop", &GameOverUI::SetStarsTop)
        .Method("SetStarsCurrent", &GameOverUI::SetStarsCurrent);
}
