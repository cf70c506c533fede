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
// screen, TOUCH LAYOUT the editor of the match's on-screen controls and ACCESSIBILITY a page
// of more settings (template "UI/AccessibilityPanel", a settings page of its own that opens
// nothing further).
class SettingsPanel : public ink::Component {
public:
    void Open();
    void Close();
    void ShowHowToPlay();
    void RestoreDefaults();
    void ShowControls();
    void ShowTouchLayout();
    void ShowAccessibility();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void LateUpdate() override;

private:
    ink::Handle<HowToPlay> _howToPlay;
    ink::Handle<ControlsPanel> _controls;
    ink::Handle<TouchLayoutEditor> _touchLayout;
    ink::Handle<SettingsPanel> _accessibility;
};
