/*
 * Extends the shared match HUD with a kill counter and one more panel. Each lifecycle override
 * calls the MatchHud version first, which keeps the shared subscriptions and initial state
 * working. The kill event rewrites the counter from the model's total and replays its animation.
 */
#include "game/ui/GameUIView.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/model/GameModel.h"

void GameUIView::OnEnable() {
    MatchHud::OnEnable();
    GameModel::OnKillEnemy.Subscribe(this, &GameUIView::OnKillEnemy);
}

void GameUIView::OnDisable() {
    MatchHud::OnDisable();
    GameModel::OnKillEnemy.Unsubscribe(this, &GameUIView::OnKillEnemy);
}

void GameUIView::Start() {
    MatchHud::Start();
    if (ink::Animator* animator = _animatorTextKills.Get()) {
        animator->Play("Normal", 0, 0.0f);
    }
}

// ShowOnly and SetGameUI reach this override through the base class, so the survived panel closes
// whenever another panel opens.
void GameUIView::DisableUI() {
    MatchHud::DisableUI();
    Show(_uiSurvived, false);
}

void GameUIView::SetGameOverUISurvived() {
    ShowOnly(_uiSurvived);
}

void GameUIView::OnKillEnemy() {
    if (ink::Text* text = _textKills.Get()) {
        text->SetText(std::to_string(GameModel::Kills));
    }
    // Starting at time 0 restarts the animation for kills in quick succession.
    if (ink::Animator* animator = _animatorTextKills.Get()) {
        animator->Play("UISurvivalKillanim", 0, 0.0f);
    }
}

void GameUIView::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<GameUIView>("GameUIView")
        .Inherit<MatchHud>()
        .Field("_uiSurvived", &GameUIView::_uiSurvived)
        .Field("_textKills", &GameUIView::_textKills)
        .Field("_animatorTextKills", &GameUIView::_animatorTextKills)
        .Method("SetGameOverUISurvived", &GameUIView::SetGameOverUISurvived)
        .Method("OnKillEnemy", &GameUIView::OnKillEnemy);
}
