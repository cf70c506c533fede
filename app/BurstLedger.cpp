/*
 * Adds the new hit first, then drops those older than the window, so the worst is judged on a
 * current sum.
 */
#include "app/BurstLedger.h"

void BurstLedger::Add(uint64_t by, const std::string& kind, float time, float lost) {
    Enemy& enemy = _enemies[by];
    enemy.hits.push_back({time, lost});
    enemy.sum += lost;
    while (time - enemy.hits.front().time > _window) {
        enemy.sum -= enemy.hits.front().lost;
        enemy.hits.pop_front();
    }
    if (enemy.sum > _worst) {
        _worst = enemy.sum;
        _worstBy = kind;
    }
}
