#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/ui/MatchHud.h"

// The levels HUD: the shared match HUD plus the level-won and campaign-complete panels (each with
// a line for the level's time and kills), and the queries the levels controller decides its
// confirm action by.
class GameUIViewLevels : public MatchHud {
public:
    void SetGameWinUI();
    void SetGameCompleteUI();
    bool IsLevelCompleteUIActive() const;
    bool IsGameCompleteUIActive() const;
    // A hook for scene bindings; it does nothing.
    void SetTutorialMove();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void DisableUI() override;

private:
    // The win clears the level's last enemies after the panel is up, and they count.
    void OnKillEnemy();

    ink::Handle<ink::Entity> _uiGameWin;
    ink::Handle<ink::Entity> _uiGameComplete;
    // "TIME 1:24    KILLS 14" on each panel, optional.
    ink::Handle<ink::Text> _winStats;
    ink::Handle<ink::Text> _completeStats;
};
