#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/model/PlayerOptions.h"

namespace ink {
class Text;
class TypeRegistry;
}  // namespace ink

// Ties the slider or switch on its entity to one player option: shows the stored value each
// time it is shown, and again whenever the options change (restore defaults), and stores every
// change at once, so the game applies it live. A slider's `_valueText` says what it is set to.
// The window width option is the window's size: its slider steps through common sizes and sets
// the width and the height together.
// Content fields: `option` (the option's name, as in PlayerOptions::Option), `_valueText`.
class OptionControl : public ink::Component {
public:
    PlayerOptions::Option GetOption() const { return _option; }

    // What the value text shows for an option's value: "70 %", "×1.25"; for the window size,
    // given the index of one of WINDOW_SIZES, "1280 × 720".
    static std::string Describe(PlayerOptions::Option option, float value);

    struct WindowSize {
        int width, height;
    };
    static constexpr WindowSize WINDOW_SIZES[] = {{1024, 768},  {1280, 720}, {1280, 800},
                                                  {1366, 768},  {1600, 720}, {1600, 900},
                                                  {1920, 1080}, {2560, 1080}};
    // The common size nearest the one stored.
    static int NearestWindowSize(int width, int height);

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
    void OnSlider(float value);
    void OnToggle(bool on);

    PlayerOptions::Option _option = PlayerOptions::Option::MusicVolume;
    ink::Handle<ink::Text> _valueText;
};
