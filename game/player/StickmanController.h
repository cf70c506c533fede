#pragma once

#include <glm/glm.hpp>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/Input.h"

namespace ink {
class CharacterMover;
class ClipAnimation;
class TypeRegistry;
}  // namespace ink
class EnemyBase;
class GameUIView;
class GameUIViewLevels;
class StickmanSounds;
class StickmanWeaponsView;

// The player's stickman: reads the controls, turns by finger drag, picks the leg and upper-body
// clips, fires the held weapon along its facing, throws grenades and dies on the first hit it
// takes while its health is already below zero. Walking, turning by stick and gravity are the
// joystick's work on the mover; this component only reads the stick to choose clips.
class StickmanController : public ink::Component {
public:
    static constexpr const char* SHOOT = "Shoot";
    static constexpr const char* RUN = "Run";
    static constexpr const char* IDLE = "Idle";
    static constexpr const char* JUMP_START = "JumpStart";
    static constexpr const char* JUMP_STOP = "JumpStop";
    // Bound to the HUD's controls.
    void ShootShart();
    void ShootStop();
    // What the fire button and "Fire1" do: hold to fire, or with the TapToFire option a press
    // starts an automatic weapon and the next press stops it (a release then does nothing).
    void FirePressed();
    void FireReleased();
    // With the AutoFire option: fires while an enemy is in front, stops when none is (unless the
    // player is firing themselves).
    void AutoFire();
    void OnBeginPressLR();
    void OnEndPressLR();
    void OnRotate180();
    void OnButtonThrowGrenade();
    // The HUD's JUMP button: jumps in this frame's Update, as "Jump" does.
    void OnButtonJump();
    // Handler of the game model's damage event.
    void OnGetDamage();

    // "Shoot" followed by the category of the held weapon.
    std::string ShootAnimationName() const;

    // What the shots of this instant would hit: the enabled enemy met first by the rays fanned
    // from bottom to top along the facing, or null.
    EnemyBase* EnemyInFront() const;

    bool IsShooting() const { return _shooting; }
    bool IsDead() const { return _dead; }

    static void RegisterType(ink::TypeRegistry& registry);

    glm::vec3 horizontalVelocity{0.0f};
    ink::Handle<ink::CharacterMover> cc;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    // The look sensitivity, negative when turning is inverted.
    static float LookScale();
    void ApplyLookOptions();
    static float GetFingerXForLR();
    void UpdateJumpAnimation();
    void UpdateFiring();
    void FireTick();
    void UpdateRunAnimation();

    ink::Handle<ink::ClipAnimation> _characterAnimationTop;
    ink::Handle<ink::ClipAnimation> _characterAnimationLegs;
    ink::Handle<StickmanWeaponsView> _weaponsView;
    ink::Handle<StickmanSounds> _sounds;
    // The survival HUD; empty in level scenes.
    ink::Handle<GameUIView> _gameView;
    // The levels HUD; empty in survival scenes.
    ink::Handle<GameUIViewLevels> _gameViewLevels;
    bool _shooting = false;
    bool _autoFiring = false;  // the shooting was started by AutoFire, which stops it too
    bool _jumping = false;
    bool _jumpPressed = false;  // by the HUD's button, since the last Update
    bool _running = false;
    bool _dead = false;
    float _lastImpactTime = 0.0f;
    bool _pressLR = false;
    float _mouseOldLRPosX = 0.0f;
};
