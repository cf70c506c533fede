#include "game/services/InterstitialIntegration.h"

void InterstitialIntegration::ShowInterstialStartLevel() {}

void InterstitialIntegration::ShowInterstialGameOverLevels() {}
