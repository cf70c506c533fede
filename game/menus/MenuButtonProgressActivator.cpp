#include "game/menus/MenuButtonProgressActivator.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/Settings.h"
#include "game/model/GameModel.h"

void MenuButtonProgressActivator::Start() {
    // Either condition is enough: with 3 stars and level 5 asked for, 1 star and level 5 still
    // reveal the button.
    const bool revealed =
        GameModel::GetStarsSurvivalLevel(_indexOfSurvivalResultsToCheck) >= _minSurvivalStars ||
        GameModel::LevelUnlocked() >= _minLevelToReach;
    GetEntity().SetActive(revealed);
    if (ink::Entity* locked = _locked.Get()) {
        locked->SetActive(!revealed);
    }
    if (!revealed) {
        return;
    }
    ink::Settings& store = ink::Settings::Current();
    const std::string key = std::string(TAG_NEW) + _uniqueID;
    // A key never stored reads as 1, meaning not yet shown. Buttons with the same _uniqueID share
    // one key, so the first to run uses up the tag.
    const bool firstShown = store.GetInt(key, 1) == 1;
    if (firstShown) {
        store.SetInt(key, 0);
    }
    if (ink::Entity* tag = _tagNew.Get()) {
        tag->SetActive(firstShown);
    }
}

void MenuButtonProgressActivator::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<MenuButtonProgressActivator>("MenuButtonProgressActivator")
        .Field("_indexOfSurvivalResultsToCheck",
               &MenuButtonProgressActivator::_indexOfSurvivalResultsToCheck)
        .Field("_minSurvivalStars", &MenuButtonProgressActivator::_minSurvivalStars)
        .Field("_minLevelToReach", &MenuButtonProgressActivator::_minLevelToReach)
        .Field("_uniqueID", &MenuButtonProgressActivator::_uniqueID)
        .Field("_tagNew", &MenuButtonProgressActivator::_tagNew)
        .Field("_locked", &MenuButtonProgressActivator::_locked);
}
