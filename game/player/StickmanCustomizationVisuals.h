#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Entity;
class MeshRenderer;
class TypeRegistry;
}  // namespace ink
class PlayerHats;
class PlayerMaterials;

// Dresses a stickman in a body colour and a hat from the two data templates. The store screen
// previews through the figure that started last; a figure set to wear the owned look (the
// player in a match, the menu figure) puts it on when it starts.
class StickmanCustomizationVisuals : public ink::Component {
public:
    // The colour whose two layers drift over the body.
    static constexpr int32_t ANIMATED_COLOR = 6;
    static constexpr float ANIMATED_RATE = 0.1f;

    // The figure that started last; reads as missing once its scene is gone.
    inline static ink::Handle<StickmanCustomizationVisuals> PlayerInstance;

    // An index outside the templates' lists is logged and changes nothing.
    void SetPlayerMaterialVisuals(int32_t index);
    void SetHat(int32_t index);
    // The selected colour and hat when they are owned; otherwise colour 0 and no hat. A stored
    // selection beyond the lists reads as the nearest item there is.
    void WearOwnedLook();

    // How many colours and hats the data templates offer (0 before Start).
    int32_t ColorCount() const;
    int32_t HatCount() const;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    void RemoveHat();

    ink::Handle<PlayerMaterials> _playerMaterials;
    ink::Handle<PlayerHats> _playerHats;
    // Head first, then the body parts.
    std::vector<ink::Handle<ink::MeshRenderer>> _renderers;
    ink::Handle<ink::Entity> _hatContainer;
    bool _wearOwnedLook = false;
};
