#pragma once

#include <functional>
#include <limits>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "game/avatar/AvatarEnums.h"

namespace tarnwick {

namespace physics {
class CharacterBody;
}
namespace widgets {
class MoveJoystick;
}
class JoystickZoneController;

/// Walks, jumps and climbs with the first-person avatar on its node, once per physics step, while it is enabled.
class PlayerMove : public Component {
public:
    /// What the walk asks of the avatar on its node, and tells it. The avatar sets these when it is created; until
    /// then the body does not move.
    struct Walker {
        std::function<bool()> IsDead;
        /// On a phone, a heavy weapon or a machine gun walks at its own speed.
        std::function<bool()> CarriesHeavyWeapon;
        /// After every step: the walking velocity in the world as a share of the walk speed, and whether it walks.
        std::function<void(Vector3, bool)> Walked;
        /// As often as a step is made on the ground.
        std::function<void()> Moved;
        std::function<void()> Jumped;
        /// Only after a fall of more than 0.9 m.
        std::function<void()> Landed;
        /// Whether the on-screen jump button is held.
        std::function<bool()> IsJumping;
    };

    struct PlayerBehaviour {
        /// A factor on the walk speed.
        float Speed = 1;
        /// No falling momentum is kept, and a jump lifts at walking speed.
        bool Free = false;
        bool Gravity = true;
    };

    static constexpr std::string_view MoveHorizontal = "Horizontal";
    static constexpr std::string_view MoveVertical = "Vertical";
    static constexpr std::string_view Jump = "Jump";

    /// Metres.
    float JumpHeight = 1.2f;
    /// Optional: they adjust the present velocity, and the walking step in the view's space.
    std::function<void(Vector3&)> Velocity;
    std::function<void(Vector3&)> Step;
    /// Set by ladders.
    PlayerLadderState LadderState = PlayerLadderState::None;
    PlayerBehaviour NormalBehaviour;
    Walker Avatar;

    PlayerBehaviour GetPlayerBehaviour() const { return NormalBehaviour; }
    /// Metres per second.
    float WalkSpeed() const;

private:
    static constexpr float kOnTheGround = std::numeric_limits<float>::lowest();

    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnUpdate() override;

    /// The wanted velocity.
    Vector3 GetStep(const PlayerBehaviour& behaviour);
    void Move(Vector3 step, const PlayerBehaviour& behaviour);
    void checkLanding();
    bool wantsJump() const;

    Handle<physics::CharacterBody> controller;
    Handle<widgets::MoveJoystick> _joystick;
    /// The area that brings the stick under a finger; it hides the stick when the walk stops.
    Handle<JoystickZoneController> _zone;
    Vector2 _joystickMove{0};
    double recentLandTime = 0;
    bool wasGrounded = false;
    /// The highest point since it left the ground.
    float maxFreeY = kOnTheGround;
};

}  // namespace tarnwick
