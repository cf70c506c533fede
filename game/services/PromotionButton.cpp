/*
 * Switches a promotion button on or off and copies a randomly drawn picture onto it.
 */
#include "game/services/PromotionButton.h"

#include "engine/core/Random.h"
#include "engine/ui/Image.h"

void PromotionButton::SetButtonActive(bool isActive) {
    if (ink::Entity* entity = _buttonGO.Get()) {
        entity->SetActive(isActive);
    }
}

int PromotionButton::DrawPicture() {
    if (_sprites.empty()) {
        return -1;
    }
    const int index = ink::Random::Range(0, static_cast<int>(_sprites.size()));
    const ink::Image* picture = _sprites[static_cast<size_t>(index)].Get();
    if (ink::Image* image = _image.Get(); image && picture) {
        image->CopyLook(*picture);
    }
    // The index comes back even when a handle was empty and nothing was copied.
    return index;
}
