/*
 * Writes a coin figure into a text whenever its component is enabled; a figure that changes while
 * the text stays shown is picked up at the next enable.
 */
#include "game/ui/CoinsText.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/model/GameModel.h"

void CoinsText::OnEnable() {
    if (ink::Text* text = _text.Get()) {
        text->SetText(_earned ? "+" + std::to_string(GameModel::Match().CoinsEarned)
                              : std::to_string(GameModel::Coins()));
    }
}

void CoinsText::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<CoinsText>("CoinsText")
        .Field("_text", &CoinsText::_text)
        .Field("_earned", &CoinsText::_earned);
}
