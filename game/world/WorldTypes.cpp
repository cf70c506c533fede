/*
 * Gathers the registration of the world components into one call. Each type's RegisterType gets
 * the same registry and adds its own entry to it; nothing is kept here. Order matters where a type
 * takes over entries from its base: the base has to be registered before the types that build on
 * it. A new component of that kind goes below its base in the list.
 */
#include "game/world/WorldTypes.h"

#include "game/world/AddRandomForce.h"
#include "game/world/AnimationTrigger.h"
#include "game/world/AutoDestruct.h"
#include "game/world/Billboard.h"
#include "game/world/DestroySoundOnFinish.h"
#include "game/world/DontDestroyOnLoad.h"
#include "game/world/EnemySpawnPoint.h"
#include "game/world/EnemySpawnPointNew.h"
#include "game/world/EnemySpawner.h"
#include "game/world/GameEnemyHealthDecreaseTrigger.h"
#include "game/world/GameHealthDecreaseTrigger.h"
#include "game/world/GamePlayerHealthDecreaseTrigger.h"
#include "game/world/GateActivator.h"
#include "game/world/HealthPickup.h"
#include "game/world/HealthSpawner.h"
#include "game/world/LevelEnemySpawner.h"
#include "game/world/LevelSpawnPoint.h"
#include "game/world/LookAtStickman.h"
#include "game/world/MoveVector3.h"
#include "game/world/ParticlesFiringSpawner.h"
#include "game/world/Rotate.h"
#include "game/world/SceneButton.h"
#include "game/world/SceneButtonActivator.h"
#include "game/world/SurvivalObjectives.h"
#include "game/world/WeaponPickup.h"
#include "game/world/WeaponPickupGrenade.h"
#include "game/world/WeaponSpawner.h"

void RegisterWorldTypes(ink::TypeRegistry& registry) {
    GameHealthDecreaseTrigger::RegisterType(registry);
    GameEnemyHealthDecreaseTrigger::RegisterType(registry);
    GamePlayerHealthDecreaseTrigger::RegisterType(registry);
    SceneButton::RegisterType(registry);
    // The base first: activators take its methods over.
    SceneButtonActivator::RegisterType(registry);
    // What it takes over is OnPress, the one method the base registers.
    GateActivator::RegisterType(registry);
    AnimationTrigger::RegisterType(registry);
    AutoDestruct::RegisterType(registry);
    DestroySoundOnFinish::RegisterType(registry);
    DontDestroyOnLoad::RegisterType(registry);
    AddRandomForce::RegisterType(registry);
    MoveVector3::RegisterType(registry);
    Rotate::RegisterType(registry);
    Billboard::RegisterType(registry);
    LookAtStickman::RegisterType(registry);
    ParticlesFiringSpawner::RegisterType(registry);
    EnemySpawner::RegisterType(registry);
    // The base first: both kinds of spawn point take its fields over.
    LevelSpawnPoint::RegisterType(registry);
    EnemySpawnPoint::RegisterType(registry);
    EnemySpawnPointNew::RegisterType(registry);
    LevelEnemySpawner::RegisterType(registry);
    WeaponPickup::RegisterType(registry);
    // Registers a name without fields: the size of the bundle comes from constants, whereas
    // WeaponPickup above has its weapon type set by content.
    WeaponPickupGrenade::RegisterType(registry);
    HealthPickup::RegisterType(registry);
    // Besides its settings this registers StartEmpty by name, which starts the wait for the next
    // pick-up.
    WeaponSpawner::RegisterType(registry);
    HealthSpawner::RegisterType(registry);
    // Plain data: two goal fields and no by-name method.
    SurvivalObjectives::RegisterType(registry);
}
