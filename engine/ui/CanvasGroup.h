#pragma once

#include "engine/core/Component.h"

namespace ink {

class TypeRegistry;

// Opacity and pressability for a whole widget subtree: `alpha` multiplies into everything
// drawn below it (nested groups multiply), `interactable` false makes every selectable below
// unpressable and unfocusable, `blocksRaycasts` false lets touches pass through the subtree.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    static void RegisterType(TypeRegistry& registry);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace ink
