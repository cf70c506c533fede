/*
 * Free functions that draw a promotion picture at random and switch a button's object.
 */
#include "game/services/PromotionPicture.h"

#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"

int DrawPromotionPicture(ink::Image* image, const std::vector<ink::Handle<ink::Image>>& pictures) {
    if (pictures.empty()) {
        return -1;
    }
    const int index = ink::Random::Range(0, static_cast<int>(pictures.size()));
    const ink::Image* picture = pictures[static_cast<size_t>(index)].Get();
    // An empty target or picture handle skips the copy, yet the index is still returned, so a
    // non-negative result only tells which entry was drawn.
    if (image && picture) {
        image->CopyLook(*picture);
    }
    return index;
}

void ShowPromotionButton(const ink::Handle<ink::Entity>& button, bool shown) {
    if (ink::Entity* entity = button.Get()) {
        entity->SetActive(shown);
    }
}
