#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Registry.h"

// Something lying in the scene that the player takes by walking into it. Any collider that
// enters takes it; only the player's collider gets the benefit.
class Pickup : public ink::Component {
public:
    // The collected sparkle shows this far above the pick-up's origin.
    static constexpr float EFFECT_RISE = 0.5f;

    void OnTriggerEnter(ink::Collider& other) final;

    // Every pick-up lying about, in every world, in the order they were made.
    static const std::vector<Pickup*>& Live() { return _live.Items(); }

protected:
    void OnEnable() final { _live.Add(this); }
    void OnDisable() final { _live.Remove(this); }

    virtual void GiveBenefit() = 0;
    // Tells the spawner the pick-up lies under, if any, that it is empty now.
    virtual void NotifySpawner() = 0;
    // Weapons and grenades are gone for good; a health kit only hides, for its spawner to show.
    virtual void Remove();

    template <class Spawner>
    void NotifyParent() {
        ink::Entity* parent = GetEntity().Parent();
        if (Spawner* spawner = parent ? parent->GetComponent<Spawner>() : nullptr) {
            spawner->StartEmpty();
        }
    }

private:
    inline static ink::Registry<Pickup> _live;
};
