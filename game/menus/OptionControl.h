#pragma once

#include "engine/core/Component.h"
#include "game/model/PlayerOptions.h"

namespace ink {
class TypeRegistry;
}

// Ties the slider or switch on its entity to one player option: shows the stored value each
// time it is shown and stores every change at once, so the game applies it live.
// Content field: `option` (the option's name, as in PlayerOptions::Option).
class OptionControl : public ink::Component {
public:
    PlayerOptions::Option GetOption() const { return _option; }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSlider(float value);
    void OnToggle(bool on);

    PlayerOptions::Option _option = PlayerOptions::Option::MusicVolume;
};
