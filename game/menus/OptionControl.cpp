/*
 * Carries values both ways between a slider or toggle and PlayerOptions. Show reads the stored
 * option into the widget without raising its change event, while OnSlider and OnToggle write the
 * player's change back. The subscriptions last from OnEnable to OnDisable. Window size is the
 * special case: the slider holds an index into WINDOW_SIZES, translated to and from the stored
 * width and height.
 */
#include "game/menus/OptionControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using Option = PlayerOptions::Option;

namespace {

constexpr int WINDOW_SIZE_COUNT = int(std::size(OptionControl::WINDOW_SIZES));

// The width option stands for the pair; the height is read and written along with it.
bool IsWindowSize(Option option) {
    return option == Option::WindowWidth;
}

}  // namespace

std::string OptionControl::Describe(Option option, float value) {
    char text[32];
    switch (option) {
        case Option::LookSensitivity:
        case Option::UiScale:
        case Option::TextSize: {
            // Two decimals where the second says something: ×1.25, ×1.2, ×1.0.
            const float hundredths = std::round(value * 100.0f);
            // Rounding first makes this test dependable: 1.2f * 100 may fall just off 120, and
            // fmod would then miss the zero.
            const bool tenths = std::fmod(hundredths, 10.0f) == 0.0f;
            std::snprintf(text, sizeof text, tenths ? "×%.1f" : "×%.2f", hundredths / 100.0f);
            return text;
        }
        case Option::WindowWidth:
        case Option::WindowHeight: {
            // The value is an index here, cut to the table's 0 to 7, so 9 gives the last size.
            const WindowSize& size = WINDOW_SIZES[std::clamp(int(value), 0, WINDOW_SIZE_COUNT - 1)];
            std::snprintf(text, sizeof text, "%d × %d", size.width, size.height);
            return text;
        }
        default:
            std::snprintf(text, sizeof text, "%d %%", int(std::lround(value * 100.0f)));
            return text;
    }
}

// Compares squared distances, which order the sizes just as real ones would. For 1300 by 750, 1280
// by 720 gives 20² + 30² = 1300 and 1280 by 800 gives 2900, so index 1 wins. On a tie the earlier
// entry stays.
int OptionControl::NearestWindowSize(int width, int height) {
    int best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i < WINDOW_SIZE_COUNT; ++i) {
        const double dw = WINDOW_SIZES[i].width - width, dh = WINDOW_SIZES[i].height - height;
        if (dw * dw + dh * dh < bestDistance) {
            bestDistance = dw * dw + dh * dh;
            best = i;
        }
    }
    return best;
}

void OptionControl::OnEnable() {
    if (auto* slider = GetEntity().GetComponent<ink::Slider>()) {
        slider->OnValueChanged().Subscribe(this, &OptionControl::OnSlider);
    }
    if (auto* toggle = GetEntity().GetComponent<ink::Toggle>()) {
        toggle->OnValueChanged().Subscribe(this, &OptionControl::OnToggle);
    }
    PlayerOptions::Changed.Subscribe(this, &OptionControl::Show);
    Show();
}

void OptionControl::OnDisable() {
    if (auto* slider = GetEntity().GetComponent<ink::Slider>()) {
        slider->OnValueChanged().Unsubscribe(this, &OptionControl::OnSlider);
    }
    if (auto* toggle = GetEntity().GetComponent<ink::Toggle>()) {
        toggle->OnValueChanged().Unsubscribe(this, &OptionControl::OnToggle);
    }
    PlayerOptions::Changed.Unsubscribe(this, &OptionControl::Show);
}

void OptionControl::Show() {
    if (auto* slider = GetEntity().GetComponent<ink::Slider>()) {
        if (IsWindowSize(_option)) {
            slider->SetRange(0.0f, float(WINDOW_SIZE_COUNT - 1));
            // Without notification, so that merely showing the control never reaches OnSlider.
            // Otherwise a stored 1300 by 750 would be overwritten with 1280 by 720 just by opening
            // the panel.
            slider->SetValueWithoutNotify(
                float(NearestWindowSize(int(PlayerOptions::Get(Option::WindowWidth)),
                                        int(PlayerOptions::Get(Option::WindowHeight)))));
        } else {
            const PlayerOptions::Range& range = PlayerOptions::RangeOf(_option);
            slider->SetRange(range.min, range.max);
            slider->SetValueWithoutNotify(PlayerOptions::Get(_option));
        }
        if (ink::Text* text = _valueText.Get()) {
            text->SetText(Describe(_option, slider->Value()));
        }
    }
    if (auto* toggle = GetEntity().GetComponent<ink::Toggle>()) {
        toggle->SetIsOnWithoutNotify(PlayerOptions::IsOn(_option));
    }
}

// Only stores the value; the text beside the slider is renewed by Show when PlayerOptions::Changed
// fires.
void OptionControl::OnSlider(float value) {
    if (IsWindowSize(_option)) {
        const WindowSize& size =
            WINDOW_SIZES[std::clamp(int(std::lround(value)), 0, WINDOW_SIZE_COUNT - 1)];
        // The size refers to the constant table, so whatever reacts to the first Set cannot alter
        // the height stored by the second.
        PlayerOptions::Set(Option::WindowWidth, float(size.width));
        PlayerOptions::Set(Option::WindowHeight, float(size.height));
    } else {
        PlayerOptions::Set(_option, value);
    }
}

void OptionControl::OnToggle(bool on) {
    PlayerOptions::Set(_option, on ? 1.0f : 0.0f);
}

void OptionControl::RegisterType(ink::TypeRegistry& registry) {
    std::vector<std::pair<std::string, PlayerOptions::Option>> names;
    for (const PlayerOptions::Range& range : PlayerOptions::Ranges()) {
        // Cuts the first six characters, the length of "Option", off the key: a key
        // "OptionMusicVolume" would give "MusicVolume". Every key has to start with that prefix.
        std::string name(range.key.substr(std::string_view("Option").size()));
        names.emplace_back(std::move(name), range.option);
    }
    registry.AddEnum<PlayerOptions::Option>("PlayerOption", std::move(names));
    registry.Add<OptionControl>("OptionControl")
        .Field("option", &OptionControl::_option)
        .Field("_valueText", &OptionControl::_valueText);
}
