/*
 * Hands one registry to each enemy class in turn, and each adds its own entry. A new kind that
 * inherits EnemyBase's entry needs a line here, below the base's, to be registered along with the
 * others.
 */
#include "game/enemies/EnemiesTypes.h"

#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemySpider.h"
#include "game/enemies/EnemyStickman.h"
#include "game/enemies/EnemyStickmanMelee.h"
#include "game/enemies/SpiderRig.h"
#include "game/enemies/TrainingEnemy.h"
#include "game/enemies/TrainingEnemyActivateTrigger.h"

void RegisterEnemiesTypes(ink::TypeRegistry& registry) {
    // The base first: the kinds take its fields and methods over.
    EnemyBase::RegisterType(registry);
    EnemyStickman::RegisterType(registry);
    EnemyStickmanMelee::RegisterType(registry);
    EnemySpider::RegisterType(registry);
    SpiderRig::RegisterType(registry);
    TrainingEnemy::RegisterType(registry);
    TrainingEnemyActivateTrigger::RegisterType(registry);
}
