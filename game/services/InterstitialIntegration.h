#pragma once

// Where the match controllers ask for an interstitial advert. Each call decides by its own
// counters whether an advert is shown and returns at once; until the advert scheduling is
// built, no advert is ever shown and nothing is counted.
class InterstitialIntegration {
public:
    InterstitialIntegration() = delete;

    static void ShowInterstialStartLevel();
    static void ShowInterstialGameOverLevels();
};
