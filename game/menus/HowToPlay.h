#pragma once

#include "engine/core/Component.h"
namespace ink {
class TypeRegistry;
}

// The short "how to play" card (template "UI/HowToPlay", hidden until shown). An instance
// placed shown with `_showOnFirstRun` stays up until the player has seen it once, when the game
// runs in a window (a headless run has nobody to read it), and hides itself otherwise; SKIP or GOT
// IT close it for good, and the settings screen replays it.
// `_controls` gets the controls from the live bindings.
class HowToPlay : public ink::Component {
public:
    void Show();
    void Close();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool _showOnFirstRun = false;
};
