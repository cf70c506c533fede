#pragma once

#include <cstdint>

// The match choices of the set-up screen, kept for the whole run.
struct MultiplayerMatchInfo {
    MultiplayerMatchInfo(int32_t mapIndex, int32_t maxPlayers, bool cycleMaps, bool addBots)
        : MapIndex(mapIndex), MaxPlayers(maxPlayers), CycleMaps(cycleMaps), AddBots(addBots) {}

    int32_t MapIndex;
    int32_t MaxPlayers;
    bool CycleMaps;
    bool AddBots;
};
