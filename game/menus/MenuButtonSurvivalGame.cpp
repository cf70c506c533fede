/*
 * Fills a row of star slots from the stored count for one survival location by copying the look of
 * two sample images onto them.
 */
#include "game/menus/MenuButtonSurvivalGame.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/model/GameModel.h"

void MenuButtonSurvivalGame::Start() {
    const int32_t count = GameModel::GetStarsSurvivalLevel(_survivalLevelIndex);
    ink::Log::Debug("starsCount = ", count);
    const ink::Image* full = _starFull.Get();
    const ink::Image* empty = _starEmpty.Get();
    for (size_t i = 0; i < _stars.size(); ++i) {
        ink::Image* slot = _stars[i].Get();
        if (!slot) {
            continue;
        }
        // Each slot is made empty first and then overwritten if earned: a count of 2 over three
        // slots gives full, full, empty. A missing sample skips its step, and a count beyond the
        // slots fills them all.
        if (empty) {
            slot->CopyLook(*empty);
        }
        if (full && int32_t(i) < count) {
            slot->CopyLook(*full);
        }
    }
}

void MenuButtonSurvivalGame::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<MenuButtonSurvivalGame>("MenuButtonSurvivalGame")
        .Field("_survivalLevelIndex", &MenuButtonSurvivalGame::_survivalLevelIndex)
        .Field("_stars", &MenuButtonSurvivalGame::_stars)
        .Field("_starFull", &MenuButtonSurvivalGame::_starFull)
        .Field("_starEmpty", &MenuButtonSurvivalGame::_starEmpty);
}
