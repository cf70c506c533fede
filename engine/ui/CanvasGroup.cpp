/*
 * Registers the group's fields so content can set them by name; their defaults leave a subtree's
 * look and input unchanged.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/TypeRegistry.h"

namespace ink {

void CanvasGroup::RegisterType(TypeRegistry& registry) {
    registry.Add<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::_alpha)
        .Field("interactable", &CanvasGroup::_interactable)
        .Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts);
}

}  // namespace ink
