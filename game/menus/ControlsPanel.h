#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/model/PlayerBindings.h"

namespace ink {
class Entity;
class Text;
class TypeRegistry;
}  // namespace ink
class ControlsPanel;

// One action's row of the CONTROLS screen (template "UI/ControlsRow"): its name, three key
// slots and two pad slots. Pressing a slot asks the panel to capture a control for it. A
// stick's row (walking, turning) shows only its two pad slots: the stick, which a press moves
// to the other stick, and whether it is inverted, which a press flips.
class ControlsRow : public ink::Component {
public:
    void Capture(int slot);
    void Show(ControlsPanel* panel, const PlayerBindings::ActionInfo& action);
    void ShowStick(const PlayerBindings::StickInfo& stick);
    const std::string& Action() const { return _action; }

    static void RegisterType(ink::TypeRegistry& registry);

private:
    void SetCaption(const std::string& slot, const std::string& caption, bool shown);

    ControlsPanel* _panel = nullptr;
    std::string _action;
    bool _stick = false;  // a stick's row; `_action` is its axis
};

// The CONTROLS screen (template "UI/ControlsPanel", opened from the settings): every action the
// bindings name with its keys and pad buttons. Pressing a slot waits for the next key or pad
// button (Backspace empties the slot; a click or five seconds cancel); a control another action
// holds is shown as a clash to SWAP or CANCEL. RESTORE DEFAULTS goes back to the content's.
// Every change holds at once (PlayerBindings). Content fields: `_rows` (where the rows go),
// `_status`, `_swap`, `_cancel`, `_defaults`.
class ControlsPanel : public ink::Component {
public:
    static constexpr const char* ROW_TEMPLATE = "UI/ControlsRow";
    static constexpr float CAPTURE_SECONDS = 5.0f;
    static constexpr float ROW_HEIGHT = 42.0f;

    void Open();
    void Close();
    // Waits for a control for `slot` (0-2 keys, 3-4 pad buttons) of `action`.
    void BeginCapture(const std::string& action, int slot);
    void Swap();
    void CancelClash();
    void RestoreDefaults();

    // What the status line says (tests read it).
    std::string Status() const;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct Pending {
        std::string action;
        int slot = 0;
        std::optional<PlayerBindings::Control> control;  // set: a clash waits for an answer
        std::string clashWith;
    };

    void Refresh();
    void Take(const PlayerBindings::Control& control);
    void Say(const std::string& text);
    void ShowClashButtons(bool clash);
    std::string LabelOf(const std::string& action) const;

    ink::Handle<ink::Entity> _rows;
    ink::Handle<ink::Text> _status;
    ink::Handle<ink::Entity> _swap;
    ink::Handle<ink::Entity> _cancel;
    ink::Handle<ink::Entity> _defaults;
    std::vector<ink::Handle<ControlsRow>> _rowList;
    std::optional<Pending> _pending;
    float _captureLeft = 0.0f;
    bool _captureStarted = false;  // the press that opened the capture has been let go
};
