#pragma once

#include "engine/core/Handle.h"
#include "game/ui/MatchHud.h"

namespace ink {
class Animator;
}  // namespace ink

// The survival HUD: the shared match HUD plus the kill counter and the survived-match panel.
class GameUIView : public MatchHud {
public:
    // No code path calls it; scenes may bind it.
    void SetGameOverUISurvived();
    void OnKillEnemy();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void DisableUI() override;

private:
    ink::Handle<ink::Entity> _uiSurvived;
    ink::Handle<ink::Text> _textKills;
    ink::Handle<ink::Animator> _animatorTextKills;
};
