#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class TypeRegistry;
}
class HowToPlay;

// The settings screen (template "UI/SettingsPanel"): sound, look, effects, widget size and
// graphics, each a control tied to a player option. It opens over whatever screen asked for it
// and closes back to it with BACK or Esc; HOW TO PLAY shows the help again.
class SettingsPanel : public ink::Component {
public:
    void Open();
    void Close();
    void ShowHowToPlay();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void LateUpdate() override;

private:
    ink::Handle<HowToPlay> _howToPlay;
};
