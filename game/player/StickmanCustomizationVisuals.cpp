/*
 * Dresses the stickman in a body colour and a hat. Start loads both lists from data templates and,
 * if _wearOwnedLook is set, applies the choices stored in StoreRegistry through the same two
 * setters that take an explicit index. Those setters check the index against the loaded lists and
 * keep the present look when it does not fit, so before Start, with both counts at 0, they refuse
 * every index.
 */
#include "game/player/StickmanCustomizationVisuals.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/model/StoreRegistry.h"
#include "game/player/PlayerHats.h"
#include "game/player/PlayerMaterials.h"
#include "game/player/ScrollingUVs.h"

namespace {

// The path doubles as the component name in the message, which holds because each RESOURCE equals
// its type's name. A template that is absent or lacks the component gives an empty handle, which
// the counts turn into 0.
template <class T>
ink::Handle<T> LoadDataTemplate(ink::World& world, const char* path) {
    ink::Entity* data = world.LoadData(path);
    T* component = data ? data->GetComponent<T>() : nullptr;
    if (data && !component) {
        ink::Log::Error("The data template \"", path, "\" carries no ", path, " component.");
    }
    return component;
}

// Has to run before new layers are added to the same renderer, or it would destroy those as well.
void RemoveScrolling(ink::MeshRenderer& renderer, ink::World& world) {
    for (ScrollingUVs* scrolling :
         renderer.GetEntity().GetComponentsInChildren<ScrollingUVs>(true)) {
        world.Destroy(scrolling);
    }
}

}  // namespace

void StickmanCustomizationVisuals::Start() {
    PlayerInstance = this;
    _playerMaterials = LoadDataTemplate<PlayerMaterials>(GetWorld(), PlayerMaterials::RESOURCE);
    _playerHats = LoadDataTemplate<PlayerHats>(GetWorld(), PlayerHats::RESOURCE);
    // Both lists must be loaded by now; with empty ones WearOwnedLook would skip the colour and
    // take the hat off.
    if (_wearOwnedLook) {
        WearOwnedLook();
    }
}

int32_t StickmanCustomizationVisuals::ColorCount() const {
    return _playerMaterials ? int32_t(_playerMaterials->Materials.size()) : 0;
}

int32_t StickmanCustomizationVisuals::HatCount() const {
    return _playerHats ? int32_t(_playerHats->Hats.size()) : 0;
}

// Works in two passes: the first gives every renderer a single material and clears old scrolling,
// the second adds the moving layers for ANIMATED_COLOR alone. Materials decides which indices are
// valid; the other two lists may be shorter.
void StickmanCustomizationVisuals::SetPlayerMaterialVisuals(int32_t index) {
    ink::Log::Info(" GameModel.PlayerMaterialIndex  = ", StoreRegistry::PlayerMaterialIndex());
    const PlayerMaterials* looks = _playerMaterials.Get();
    if (!looks || index < 0 || index >= ColorCount()) {
        ink::Log::Error("Colour ", index, " is not one of the ", ColorCount(),
                        " body colours; the stickman keeps its colour.");
        return;
    }
    const bool headTakesColour =
        size_t(index) < looks->UseHeadMaterial.size() && looks->UseHeadMaterial[size_t(index)];
    for (size_t i = 0; i < _renderers.size(); ++i) {
        ink::MeshRenderer* renderer = _renderers[i].Get();
        if (!renderer) {
            continue;
        }
        // A one-entry list drops the second layer the animated colour leaves behind.
        const bool keepsHeadLook = i == 0 && !headTakesColour;
        // For colour 3 with no head flag, renderer 0 gets Materials[0] and the rest get
        // Materials[3].
        renderer->SetSharedMaterials({looks->Materials[keepsHeadLook ? 0 : size_t(index)]});
        // Every renderer loses its drifting layers, the head included, so they never pile up
        // or keep moving under a later colour.
        RemoveScrolling(*renderer, GetWorld());
    }
    if (index != ANIMATED_COLOR) {
        return;
    }
    const ink::MaterialRef second =
        size_t(index) < looks->Materials2.size() ? looks->Materials2[size_t(index)] : nullptr;
    for (const ink::Handle<ink::MeshRenderer>& handle : _renderers) {
        ink::MeshRenderer* renderer = handle.Get();
        if (!renderer) {
            continue;
        }
        ink::Entity& entity = renderer->GetEntity();
        auto* first = entity.AddComponent<ScrollingUVs>();
        first->uvAnimationRate = glm::vec2(ANIMATED_RATE);
        first->materialIndex = 0;
        // Without a second material this layer has no slot 1 to move, and ScrollingUVs then leaves
        // the renderer alone.
        auto* layer = entity.AddComponent<ScrollingUVs>();
        layer->uvAnimationRate = glm::vec2(-ANIMATED_RATE);
        layer->materialIndex = 1;
        std::vector<ink::MaterialRef> materials{looks->Materials[size_t(index)]};
        if (second) {
            materials.push_back(second);
        }
        renderer->SetMaterials(std::move(materials));
    }
}

// Clears every child of the container, so nothing but hats may be kept there.
void StickmanCustomizationVisuals::RemoveHat() {
    if (ink::Entity* container = _hatContainer.Get()) {
        for (ink::Entity* hat : container->Children()) {
            GetWorld().Destroy(hat);
        }
    }
}

void StickmanCustomizationVisuals::SetHat(int32_t index) {
    if (index < 0 || index >= HatCount()) {
        ink::Log::Error("Hat ", index, " is not one of the ", HatCount(),
                        " hats; the stickman keeps its hat.");
        return;
    }
    ink::Entity* container = _hatContainer.Get();
    if (!container) {
        ink::Log::Error("The stickman \"", GetEntity().Name(), "\" has no place for a hat.");
        return;
    }
    // The old hat goes before the new one is attached, or both would be removed. If the new one
    // cannot be created, the head stays bare.
    RemoveHat();
    ink::Entity* hat = GetWorld().Instantiate(_playerHats->Hats[size_t(index)],
                                              GetTransform().Position(), glm::quat(1, 0, 0, 0));
    if (!hat) {
        return;
    }
    hat->SetParent(container, false);
    ink::Transform& t = hat->GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalEulerAngles(glm::vec3(0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
}

// Clamps each stored index to its list before asking whether it was purchased: index 9 among 6
// colours becomes 5. A colour not owned falls back to colour 0, a hat not owned to no hat. The
// count checks come first because std::clamp needs its upper bound to be no lower than 0 here, and
// an empty list would make it -1.
void StickmanCustomizationVisuals::WearOwnedLook() {
    if (ColorCount() > 0) {
        const int32_t color =
            std::clamp(StoreRegistry::PlayerMaterialIndex(), int32_t(0), ColorCount() - 1);
        SetPlayerMaterialVisuals(StoreRegistry::GetColorPurchased(color) ? color : 0);
    }
    if (HatCount() > 0) {
        const int32_t hat =
            std::clamp(StoreRegistry::PlayerHatlIndex(), int32_t(0), HatCount() - 1);
        if (StoreRegistry::GetHatPurchased(hat)) {
            SetHat(hat);
            return;
        }
    }
    RemoveHat();
}

void StickmanCustomizationVisuals::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<StickmanCustomizationVisuals>("StickmanCustomizationVisuals")
        .Field("_renderers", &StickmanCustomizationVisuals::_renderers)
        .Field("_hatContainer", &StickmanCustomizationVisuals::_hatContainer)
        .Field("_wearOwnedLook", &StickmanCustomizationVisuals::_wearOwnedLook)
        .Method("WearOwnedLook", &StickmanCustomizationVisuals::WearOwnedLook);
}
