/*
 * Drives the player's stickman in LateUpdate, in a fixed order: drag turning, automatic fire,
 * buttons, jump, then the jump, firing and run clips. HUD handlers and buttons mostly end in the
 * same methods, which set flags such as _shooting that the per-frame steps read. While _shooting
 * holds, UpdateFiring spends ammo and paces FireTick, which asks EnemyInFront for a target and
 * otherwise marks what a single ray meets. Weapon, ammo, grenades and health live in GameModel, so
 * the HUD and this component share them. Start must run first, as it finds the mover and fills the
 * weapon tables.
 */
#include "game/player/StickmanController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CameraArm.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/JoystickMover.h"
#include "game/enemies/EnemyBase.h"
#include "game/factory/GameFactory.h"
#include "game/model/GameModel.h"
#include "game/model/PlayerOptions.h"
#include "game/model/TouchLayout.h"
#include "game/stickman/StickmanSounds.h"
#include "game/stickman/StickmanWeaponsView.h"
#include "game/ui/GameUIView.h"
#include "game/ui/GameUIViewLevels.h"

namespace {

// Seconds that must pass between two fire ticks.
constexpr float FIRE_INTERVAL = 0.03f;
constexpr float SINGLE_SHOT_TIME = 0.2f;
// A store of 300 is used up in five seconds of continuous fire.
constexpr float AMMO_PER_SECOND = 60.0f;
// Degrees for a drag over the full width at look scale 1, so crossing the turning half gives 200.
constexpr float DRAG_DEGREES_PER_SCREEN = 400.0f;
// Metres the camera jolts when a hit lands.
constexpr float HIT_SHAKE = 0.06f;
constexpr float JUMP_LIFT_PER_SECOND = 6.0f;
// Compared with the x and z speeds separately, not with their length: 0.25 on both axes still
// counts as standing.
constexpr float STANDING_SPEED = 0.3f;
constexpr float TURN_ON_SPOT_STICK = 0.1f;
constexpr float JUMP_CLIP_SPEED = 0.5f;
// Height offsets of the aiming rays, one unit apart with both ends included: -9 to 7 makes 17
// rays.
constexpr int LOWEST_RAY = -9;
constexpr int HIGHEST_RAY = 7;
constexpr float GRENADE_LIFT = 0.3f;
constexpr float GRENADE_AHEAD = 2.0f;
constexpr float GRENADE_FORCE = 1000.0f;
constexpr float GRENADE_TORQUE = 1000.0f;
constexpr const char* GRENADE = "Game/Grenade";

bool IsPistol(WeaponTypes weapon) {
    return weapon == WeaponTypes::Pistol1 || weapon == WeaponTypes::Pistol2;
}

}  // namespace

// The result has to match a clip name on the upper-body animation: the Rifle category gives
// "ShootRifle". It follows ActiveWeapon, so it changes as soon as the weapon does.
std::string StickmanController::ShootAnimationName() const {
    return SHOOT + ToString(WeaponsModel::GetWeaponsCategory(GameModel::ActiveWeapon));
}

// Damage is heard only while the component is enabled, unlike the options event, which stays
// subscribed from Start to OnDestroy.
void StickmanController::OnEnable() {
    GameModel::OnGetDamage.Subscribe(this, &StickmanController::OnGetDamage);
}

void StickmanController::OnDisable() {
    GameModel::OnGetDamage.Unsubscribe(this, &StickmanController::OnGetDamage);
}

void StickmanController::Start() {
    cc = GetComponentInChildren<ink::CharacterMover>();
    ApplyLookOptions();
    PlayerOptions::Changed.Subscribe(this, &StickmanController::ApplyLookOptions);
    GameModel::Player = this;
    // The ranges and damages are read on every shot.
    WeaponsModel::Init();
    // The pointers stay unset after this, so LateUpdate repeats the same test and leaves at once
    // each frame.
    if (!cc || !_characterAnimationTop || !_characterAnimationLegs) {
        ink::Log::Error("StickmanController on \"", GetEntity().Name(),
                        "\" needs a CharacterMover and both clip animations; it will do nothing.");
        return;
    }
    // Both jump clips run at half speed; a clip missing from the legs is passed over.
    for (const char* jump : {JUMP_STOP, JUMP_START}) {
        if (ink::ClipState* state = _characterAnimationLegs->GetState(jump)) {
            state->speed = JUMP_CLIP_SPEED;
        }
    }
}

// PlayerOptions::Changed is static and outlives this component, so the subscription has to end
// here.
void StickmanController::OnDestroy() {
    PlayerOptions::Changed.Unsubscribe(this, &StickmanController::ApplyLookOptions);
}

// The sign carries the inversion: sensitivity 1.5 gives 1.5, or -1.5 with inverted turning. Drag
// and pad share this value and so turn the same way.
float StickmanController::LookScale() {
    return PlayerOptions::Get(PlayerOptions::Option::LookSensitivity) *
           (PlayerOptions::IsOn(PlayerOptions::Option::InvertTurning) ? -1.0f : 1.0f);
}

void StickmanController::ApplyLookOptions() {
    // A pad's right stick turns as the drag does.
    if (ink::JoystickMover* mover = GetComponent<ink::JoystickMover>()) {
        mover->SetLookScale(LookScale());
    }
}

// Height speed is dropped so that rising or falling on the spot still counts as standing in
// UpdateJumpAnimation.
void StickmanController::FixedUpdate() {
    if (cc) {
        horizontalVelocity = cc->Velocity();
        horizontalVelocity.y = 0.0f;
    }
}

void StickmanController::LateUpdate() {
    if (!cc || !_characterAnimationTop || !_characterAnimationLegs) {
        return;  // reported when it started
    }

    // Positions are fractions of the screen width, so the turn doesn't depend on resolution: a
    // finger going from 0.20 to 0.25 turns 0.05 * 400 = 20 degrees at look scale 1.
    if (_pressLR) {
        const float x = GetFingerXForLR();
        // The player's look options scale and may flip the drag.
        GetTransform().Rotate(glm::vec3(0, 1, 0),
                              (x - _mouseOldLRPosX) * DRAG_DEGREES_PER_SCREEN * LookScale());
        // Kept every frame, so that the next one turns only by the new movement.
        _mouseOldLRPosX = x;
    }

    AutoFire();
    if (ink::Input::GetButtonDown("Fire1")) {
        FirePressed();
    }
    if (ink::Input::GetButtonUp("Fire1")) {
        FireReleased();
    }
    // A time scale of 0 means the game is paused; the key must not turn the player then.
    if (ink::Input::GetButtonDown("Fire2") && ink::Time::TimeScale() != 0.0f) {
        OnRotate180();
    }
    // The exchange stands first so it runs even when "Jump" is down too. A HUD press is therefore
    // used up in this frame, and one made in mid-air isn't saved for the landing.
    const bool jump = std::exchange(_jumpPressed, false) || ink::Input::GetButtonDown("Jump");
    if (jump && cc->IsGrounded() && !_jumping) {
        cc->Move(glm::vec3(0.0f, JUMP_LIFT_PER_SECOND * ink::Time::DeltaTime(), 0.0f));
    }
    if (ink::Input::GetButtonDown("Fire3") && ink::Time::TimeScale() != 0.0f) {
        OnButtonThrowGrenade();
    }
    UpdateJumpAnimation();
    if (_shooting) {
        UpdateFiring();
    }
    // Running is decided last, so UpdateFiring above works with _running as the previous frame
    // left it.
    UpdateRunAnimation();
}

// Picks the jump clips for a stickman that is hardly moving sideways; at speed it leaves the legs
// to UpdateRunAnimation.
void StickmanController::UpdateJumpAnimation() {
    if (std::abs(horizontalVelocity.x) >= STANDING_SPEED ||
        std::abs(horizontalVelocity.z) >= STANDING_SPEED) {
        return;
    }
    ink::ClipAnimation& legs = *_characterAnimationLegs;
    if (_jumping) {
        const ink::ClipState* stop = legs.GetState(JUMP_STOP);
        // The landing clip starts once the stickman is falling, and only from time 0, so a clip
        // already under way isn't restarted.
        if (cc->Velocity().y < 0.0f && stop && stop->time == 0.0f) {
            legs.Play(JUMP_STOP);
        }
        if (cc->IsGrounded()) {
            _jumping = false;
        }
    } else if (!cc->IsGrounded()) {
        // Any loss of ground counts, so stepping off an edge starts the clip just as a jump does.
        legs.Play(JUMP_START);
        _jumping = true;
    }
}

void StickmanController::UpdateFiring() {
    const std::string shootClip = ShootAnimationName();
    const ink::ClipState* shootState = _characterAnimationTop->GetState(shootClip);
    // Starts the clip again only when its time is back at 0, and never over the run clip.
    if (shootState && shootState->time == 0.0f && !_running) {
        _characterAnimationTop->Play(shootClip);
    }

    if (!IsPistol(GameModel::ActiveWeapon)) {
        GameModel::Ammo -= AMMO_PER_SECOND * ink::Time::DeltaTime();
        // Exactly 0 still fires; only a value below it changes to Pistol1. Model, ammo bar and
        // ActiveWeapon have to change together.
        if (GameModel::Ammo < 0.0f) {
            GameModel::ActiveWeapon = WeaponTypes::Pistol1;
            if (_weaponsView) {
                _weaponsView->SetWeapon(WeaponTypes::Pistol1);
            }
            if (_gameView) {
                _gameView->SetAmmoBarEnabled(false);
            }
            if (_gameViewLevels) {
                _gameViewLevels->SetAmmoBarEnabled(false);
            }
        }
    }

    // At 60 frames per second one frame (0.017 s) is too short and two (0.033 s) are enough, so
    // every second frame ticks. The ammo step comes first, so a frame that runs dry already ticks
    // as Pistol1.
    if (_lastImpactTime < ink::Time::TimeSinceLevelLoad() - FIRE_INTERVAL) {
        FireTick();
    }
}

// One tick of fire, along one of two paths: an enemy found by the fan of rays takes the effect and
// the damage, otherwise a single ray from the stickman's position only leaves a mark on what it
// meets.
void StickmanController::FireTick() {
    const WeaponTypes weapon = GameModel::ActiveWeapon;
    const ink::Transform& self = GetTransform();
    if (EnemyBase* target = EnemyInFront()) {
        const glm::vec3 at = target->BloodPoint ? target->BloodPoint->GetTransform().Position()
                                                : target->GetTransform().Position();
        // Bullet impacts win over a custom effect; a weapon with neither shows nothing but still
        // does damage.
        if (WeaponsModel::WeaponHasBulletImpacts(weapon)) {
            if (target->UseBlood) {
                GameFactory::CreateBloodImpact(at, self.Rotation());
            } else {
                GameFactory::CreateBulletImpact(at, self.Rotation());
            }
        } else if (WeaponsModel::WeaponHasCustomImpacts(weapon)) {
            GameFactory::CreateGameObject(WeaponsModel::GetWeaponCustomImpactsPath(weapon), at);
        }
        target->GetDamage(WeaponsModel::WeaponsDamageDict.at(weapon) * ink::Time::DeltaTime());
    } else {
        ink::RaycastHit hit;
        // The layer test comes after the ray in the condition, so hit.entity is read only when
        // something was hit.
        if (ink::Physics::Raycast(self.Position(), self.Forward(), hit,
                                  WeaponsModel::WeaponsMaxRangeDict.at(weapon),
                                  ink::PhysicsWorld::DEFAULT_RAYCAST_LAYERS, &GetEntity()) &&
            hit.entity->Layer() != ink::Layers::Named("NoImpacts")) {
            if (WeaponsModel::WeaponHasBulletImpacts(weapon)) {
                if (ink::Entity* impact =
                        GameFactory::CreateBulletImpact(hit.point, self.Rotation())) {
                    // Created with the shooter's rotation, the mark is turned half round to face
                    // back against the shot.
                    impact->GetTransform().Rotate(glm::vec3(0, 1, 0), 180.0f);
                }
            } else if (WeaponsModel::WeaponHasCustomImpacts(weapon)) {
                GameFactory::CreateGameObject(WeaponsModel::GetWeaponCustomImpactsPath(weapon),
                                              hit.point);
            }
        }
    }
    // Set on a miss as well, so shots into the air keep the same pace.
    _lastImpactTime = ink::Time::TimeSinceLevelLoad();
}

void StickmanController::UpdateRunAnimation() {
    ink::ClipAnimation& top = *_characterAnimationTop;
    ink::ClipAnimation& legs = *_characterAnimationLegs;
    const float vertical = ink::Input::GetAxis("Vertical");
    const float horizontal = ink::Input::GetAxis("Horizontal");
    const bool grounded = cc->IsGrounded();
    // Forward and backward both choose the run clip. While shooting, the upper body keeps its own
    // clip and only the legs run.
    if (grounded && vertical != 0.0f) {
        legs.Play(RUN);
        _running = true;
        if (!_shooting) {
            top.Play(RUN);
        }
    }
    if (grounded && vertical == 0.0f && horizontal == 0.0f) {
        legs.Play(IDLE);
        _running = false;
        if (!_shooting) {
            top.Play(IDLE);
        }
    }
    if (!grounded && legs.Clip() != JUMP_START) {
        legs.Play(JUMP_START);
        legs.SetClip(JUMP_START);
    }
    // The clip follows the stick: half a push plays it at half speed, and the absolute value keeps
    // it playing forwards when walking back.
    if (ink::ClipState* run = legs.GetState(RUN)) {
        run->speed = std::abs(vertical);
    }
    if (ink::ClipState* run = top.GetState(RUN)) {
        run->speed = std::abs(vertical);
    }
    // Overrides the run clip chosen above for a slight push: vertical 0.05 with horizontal 0.8 is
    // turning on the spot and shows Idle.
    if (grounded && std::abs(vertical) < TURN_ON_SPOT_STICK && horizontal != 0.0f) {
        legs.Play(IDLE);
        top.Play(IDLE);
    }
}

// Gives the first touch in the turning half as a fraction of the width: x 480 on a 1920 screen is
// 0.25. Exactly 0.5 belongs to the right half. With no touch there, the mouse position serves
// instead.
float StickmanController::GetFingerXForLR() {
    // The turning half is the stick's: the left one, or the right one for a left-handed layout.
    const float width = float(ink::Input::ScreenWidth());
    const bool right = TouchLayout::LeftHanded();
    for (int i = 0; i < ink::Input::TouchCount(); ++i) {
        const float x = ink::Input::GetTouch(i).position.x / width;
        if (right ? x >= 0.5f : x < 0.5f) {
            return x;
        }
    }
    return ink::Input::MousePosition().x / width;
}

void StickmanController::OnBeginPressLR() {
    // Taken before the drag begins; otherwise the first frame would turn by the distance from
    // where the last drag ended.
    _mouseOldLRPosX = GetFingerXForLR();
    _pressLR = true;
}

void StickmanController::OnEndPressLR() {
    _pressLR = false;
}

void StickmanController::OnRotate180() {
    GetTransform().Rotate(glm::vec3(0, 1, 0), 180.0f);
}

// Starts firing for a press or for AutoFire. With no weapon held it changes nothing, so _shooting
// never becomes true here for None.
void StickmanController::ShootShart() {
    const WeaponTypes weapon = GameModel::ActiveWeapon;
    if (weapon == WeaponTypes::None) {
        return;
    }
    _shooting = true;
    if (_characterAnimationTop) {
        _characterAnimationTop->Play(ShootAnimationName());
    }
    if (_sounds) {
        _sounds->PlaySound(weapon);
    }
    if (_weaponsView) {
        _weaponsView->SetWeaponFiring(true, !_running, weapon);
    }
    const WeaponCategory category = WeaponsModel::GetWeaponsCategory(weapon);
    // Pistols and rifles stop by themselves after 0.2 seconds; the MachineGun category goes on
    // until something calls ShootStop. The call is made by name, so the string must keep matching
    // the method.
    if (category == WeaponCategory::Pistol || category == WeaponCategory::Rifle) {
        Invoke("ShootStop", SINGLE_SHOT_TIME);
    }
}

void StickmanController::FirePressed() {
    // The player takes over the burst, so AutoFire no longer ends it when the enemy leaves the
    // line of fire.
    _autoFiring = false;
    if (_shooting && PlayerOptions::IsOn(PlayerOptions::Option::TapToFire)) {
        ShootStop();
    } else {
        ShootShart();
    }
}

// Runs each frame. A pistol or rifle ends its shot by timer, which clears _shooting, so the next
// frame that is still aimed fires again.
void StickmanController::AutoFire() {
    if (!PlayerOptions::IsOn(PlayerOptions::Option::AutoFire) ||
        GameModel::ActiveWeapon == WeaponTypes::None || ink::Time::TimeScale() == 0.0f) {
        return;
    }
    const bool aimed = EnemyInFront() != nullptr;
    if (aimed && !_shooting) {
        ShootShart();
        _autoFiring = true;
    } else if (!aimed && _autoFiring) {
        _autoFiring = false;
        // The timer of a single shot may have ended the firing already.
        if (_shooting) {
            ShootStop();
        }
    }
}

void StickmanController::FireReleased() {
    if (!PlayerOptions::IsOn(PlayerOptions::Option::TapToFire)) {
        ShootStop();
    }
}

void StickmanController::ShootStop() {
    _shooting = false;
    if (_weaponsView) {
        _weaponsView->SetWeaponFiring(false, true, GameModel::ActiveWeapon);
    }
}

// Reads the range with at(), which throws on a missing entry, so the weapon tables must be filled
// first.
EnemyBase* StickmanController::EnemyInFront() const {
    const ink::Transform& self = GetTransform();
    const glm::vec3 position = self.Position();
    const glm::vec3 facing = self.Forward();
    const float range = WeaponsModel::WeaponsMaxRangeDict.at(GameModel::ActiveWeapon);
    EnemyBase* candidate = nullptr;
    // A ray stopped by scenery doesn't end the search: an enemy behind a low wall can still be met
    // by a higher ray.
    for (int k = LOWEST_RAY; k <= HIGHEST_RAY && !candidate; ++k) {
        ink::RaycastHit hit;
        // The rays start within the stickman's own height; they look past its body.
        if (!ink::Physics::Raycast(position + glm::vec3(0.0f, float(k), 0.0f), facing, hit, range,
                                   ink::PhysicsWorld::DEFAULT_RAYCAST_LAYERS, &GetEntity())) {
            continue;
        }
        // A body carries EnemyBase on the entity that was hit; a hit zone is a separate part, so
        // its enemy is looked for up the hierarchy.
        if (hit.entity->CompareTag("Enemy")) {
            candidate = hit.entity->GetComponent<EnemyBase>();
        } else if (hit.entity->CompareTag("EnemyHitZone")) {
            candidate = hit.entity->GetComponentInParent<EnemyBase>();
        }
    }
    return candidate && candidate->Enabled() ? candidate : nullptr;
}

// Only leaves a note for LateUpdate, where the ground test and the move are made.
void StickmanController::OnButtonJump() {
    _jumpPressed = true;
}

void StickmanController::OnButtonThrowGrenade() {
    if (GameModel::GrenadeCount < 1) {
        return;
    }
    const ink::Transform& self = GetTransform();
    ink::Entity* grenade = GameFactory::CreateGameObject(
        GRENADE, self.Position() + glm::vec3(0.0f, GRENADE_LIFT, 0.0f));
    if (!grenade) {
        return;  // nothing left the hand, so nothing is used up
    }
    ink::Transform& thrown = grenade->GetTransform();
    // Starts the grenade ahead of the thrower: from the origin facing +x it appears at (2, 0.3,
    // 0).
    thrown.SetPosition(thrown.Position() + GRENADE_AHEAD * self.Forward());
    // Has to come before the force, which pushes along the grenade's own forward direction.
    thrown.SetRotation(self.Rotation());
    if (ink::Rigidbody* body = grenade->GetComponent<ink::Rigidbody>()) {
        body->AddForce(GRENADE_FORCE * thrown.Forward());
        // One random number serves all three axes, so the spin varies in strength but not in axis.
        const float v = ink::Random::Value();
        body->AddTorque(glm::vec3(v, v, v) * GRENADE_TORQUE);
    }
    GameModel::GrenadeCount -= 1;
    GameModel::OnGrenadeCountChangedInvoke();
}

void StickmanController::OnGetDamage() {
    // Destroy takes effect at the end of the frame, so a further hit in the same frame can still
    // arrive here; it must not make a second ragdoll or game over.
    if (_dead) {
        return;
    }
    if (_sounds) {
        _sounds->PlayGetDamage();
    }
    if (ink::CameraArm* arm = GetEntity().GetComponentInChildren<ink::CameraArm>()) {
        arm->Shake(HIT_SHAKE * PlayerOptions::Get(PlayerOptions::Option::ScreenShake));
    }
    // Sound and shake come before this test, so they also play in god mode. Health of exactly 0
    // survives; -0.5 dies.
    if (GameModel::GodMode || GameModel::Health() >= 0.0f) {
        return;
    }
    // Set before the game-over event, so that its handlers already read IsDead() as true.
    _dead = true;
    const ink::Transform& self = GetTransform();
    GameFactory::CreateRagdoll(self.Position(), self.Rotation());
    GameModel::OnGameOverInvoke();
    GetWorld().Destroy(&GetEntity());
}

// Fields and methods are registered under these strings, so renaming one breaks whatever refers to
// it by name, such as the HUD's bindings.
void StickmanController::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<StickmanController>("StickmanController")
        .Field("_characterAnimationTop", &StickmanController::_characterAnimationTop)
        .Field("_characterAnimationLegs", &StickmanController::_characterAnimationLegs)
        .Field("_weaponsView", &StickmanController::_weaponsView)
        .Field("_sounds", &StickmanController::_sounds)
        .Field("_gameView", &StickmanController::_gameView)
        .Field("_gameViewLevels", &StickmanController::_gameViewLevels)
        .Method("ShootShart", &StickmanController::ShootShart)
        .Method("ShootStop", &StickmanController::ShootStop)
        .Method("FirePressed", &StickmanController::FirePressed)
        .Method("FireReleased", &StickmanController::FireReleased)
        .Method("OnBeginPressLR", &StickmanController::OnBeginPressLR)
        .Method("OnEndPressLR", &StickmanController::OnEndPressLR)
        .Method("OnRotate180", &StickmanController::OnRotate180)
        .Method("OnButtonThrowGrenade", &StickmanController::OnButtonThrowGrenade)
        .Method("OnButtonJump", &StickmanController::OnButtonJump);
}
