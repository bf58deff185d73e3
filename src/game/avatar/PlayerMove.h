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
class FirstPersonController;

/// Walks, jumps and climbs with the first-person avatar on its node, once per physics step, while it is enabled.
class PlayerMove : public Component {
public:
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

    /// The wanted velocity.
    Vector3 GetStep(const PlayerBehaviour& behaviour);
    void Move(Vector3 step, const PlayerBehaviour& behaviour);
    void checkLanding();
    bool wantsJump() const;

    Handle<physics::CharacterBody> controller;
    Handle<FirstPersonController> _playerController;
    Vector2 _joystickMove{0};
    double recentLandTime = 0;
    bool wasGrounded = false;
    /// The highest point since it left the ground.
    float maxFreeY = kOnTheGround;
};

}  // namespace tarnwick
