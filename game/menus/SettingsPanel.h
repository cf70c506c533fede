#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class TypeRegistry;
}
class ControlsPanel;
class HowToPlay;
class TouchLayoutEditor;

// The settings screen (template "UI/SettingsPanel"): audio, controls and graphics, each a
// control tied to a player option that says what it is set to. It opens over whatever screen
// asked for it and closes back to it with BACK or Esc; HOW TO PLAY shows the help again and
// RESTORE DEFAULTS puts every option back as a new player has it; CONTROLS opens the rebinding
// screen and TOUCH LAYOUT the editor of the match's on-screen controls.
class SettingsPanel : public ink::Component {
public:
    void Open();
    void Close();
    void ShowHowToPlay();
    void RestoreDefaults();
    void ShowControls();
    void ShowTouchLayout();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void LateUpdate() override;

private:
    ink::Handle<HowToPlay> _howToPlay;
    ink::Handle<ControlsPanel> _controls;
    ink::Handle<TouchLayoutEditor> _touchLayout;
};
