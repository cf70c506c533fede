#include "game/menus/OptionControl.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

void OptionControl::OnEnable() {
    if (auto* slider = GetEntity().GetComponent<ink::Slider>()) {
        const PlayerOptions::Range& range = PlayerOptions::RangeOf(_option);
        slider->SetRange(range.min, range.max);
        slider->SetValueWithoutNotify(PlayerOptions::Get(_option));
        slider->OnValueChanged().Subscribe(this, &OptionControl::OnSlider);
    }
    if (auto* toggle = GetEntity().GetComponent<ink::Toggle>()) {
        toggle->SetIsOnWithoutNotify(PlayerOptions::IsOn(_option));
        toggle->OnValueChanged().Subscribe(this, &OptionControl::OnToggle);
    }
}

void OptionControl::OnDisable() {
    if (auto* slider = GetEntity().GetComponent<ink::Slider>()) {
        slider->OnValueChanged().Unsubscribe(this, &OptionControl::OnSlider);
    }
    if (auto* toggle = GetEntity().GetComponent<ink::Toggle>()) {
        toggle->OnValueChanged().Unsubscribe(this, &OptionControl::OnToggle);
    }
}

void OptionControl::OnSlider(float value) {
    PlayerOptions::Set(_option, value);
}

void OptionControl::OnToggle(bool on) {
    PlayerOptions::Set(_option, on ? 1.0f : 0.0f);
}

void OptionControl::RegisterType(ink::TypeRegistry& registry) {
    std::vector<std::pair<std::string, PlayerOptions::Option>> names;
    for (const PlayerOptions::Range& range : PlayerOptions::Ranges()) {
        std::string name(range.key.substr(std::string_view("Option").size()));
        names.emplace_back(std::move(name), range.option);
    }
    registry.AddEnum<PlayerOptions::Option>("PlayerOption", std::move(names));
    registry.Add<OptionControl>("OptionControl").Field("option", &OptionControl::_option);
}
