#include "game/menus/LevelButton.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/model/GameModel.h"

void LevelButton::OnEnable() {
    if (_dressed) {
        return;
    }
    _dressed = true;
    const int32_t unlocked = GameModel::LevelUnlocked();
    ink::Image* face = GetComponent<ink::Image>();
    if (unlocked < _levelIndex) {
        if (ink::Button* button = GetComponent<ink::Button>()) {
            GetWorld().Destroy(button);
        }
        if (face) {
            face->SetColor(glm::vec4(LOCKED_GREY, LOCKED_GREY, LOCKED_GREY, 0.5f));
        }
    }
    if (unlocked == _levelIndex && face) {
        face->SetColor(glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    }
}

void LevelButton::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<LevelButton>("LevelButton").Field("_levelIndex", &LevelButton::_levelIndex);
}
