/*
 * Writes the location's survival and kill goals into a text field, once, shortly after the HUD
 * starts. Init finds the goals object in the world; if there is none yet, the text keeps its
 * content and no further attempt is scheduled.
 */
#include "game/ui/SurvivalObjectivesList.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/world/SurvivalObjectives.h"

// The location is loaded additively, so its objects exist only from a later frame.
void SurvivalObjectivesList::Start() {
    Invoke("Init", 0.11f);
}

void SurvivalObjectivesList::Init() {
    SurvivalObjectives* objectives = GetWorld().FindObjectOfType<SurvivalObjectives>();
    if (!objectives) {
        return;
    }
    if (ink::Text* text = _objectivesText.Get()) {
        text->SetText("Unlock Next Location:\n- Survive " +
                      std::to_string(objectives->SurviveSeconds) + " Seconds\n - Kill " +
                      std::to_string(objectives->KillEnemies) + " Stickmen");
    }
    // The goals object is switched off only after its numbers have been read, and even when there
    // is no text to fill.
    objectives->GetEntity().SetActive(false);
}

void SurvivalObjectivesList::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<SurvivalObjectivesList>("SurvivalObjectivesList")
        .Field("_objectivesText", &SurvivalObjectivesList::_objectivesText)
        .Method("Init", &SurvivalObjectivesList::Init);
}
