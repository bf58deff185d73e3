/*
 * Turns input into one move of the character body per physics step. The wanted velocity is built
 * in the view's space, turned into the world, then either made a ladder climb or laid along the
 * ground and given a jump. The body moves by it, and the avatar's callbacks hear the result. Frame
 * updates track the highest point in the air, which the landing check compares with the height at
 * touchdown.
 */
#include "game/avatar/PlayerMove.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/TouchControls.h"
#include "game/battle_ui/JoystickZoneController.h"
#include "game/core/Consts.h"
#include "game/core/GameController.h"

namespace tarnwick {

TARNWICK_COMPONENT(PlayerMove);

namespace {

constexpr float kHighestRise = 7.5f, kFastestFall = 20;
constexpr double kLandingPause = 1;
constexpr float kLandingFall = 0.9f;

}  // namespace

void PlayerMove::Describe(FieldTable& fields) {
    fields("JumpHeight", JumpHeight);
}

float PlayerMove::WalkSpeed() const {
    if (!GameController::IsMobile()) return Consts::WalkSpeed();
    const bool isHeavy = Avatar.CarriesHeavyWeapon && Avatar.CarriesHeavyWeapon();
    return isHeavy ? Consts::WalkSpeedHeavy() : Consts::WalkSpeedMobile();
}

// On a desktop the stick and its zone stay empty, which is why the other methods test them before
// use.
void PlayerMove::OnCreate() {
    controller = GetNode().Require<physics::CharacterBody>();
    if (!GameController::IsMobile()) return;
    _zone = GetWorld().FindComponent<JoystickZoneController>(Include::Inactive);
    _joystick = GetWorld().FindComponent<widgets::MoveJoystick>(Include::Inactive);
    if (!_joystick) return;
    _joystick->OnMove.Add(*this, [this](Vector2 move) { _joystickMove = move; });
    _joystick->OnMoveEnd.Add(*this, [this] { _joystickMove = Vector2(0); });
}

void PlayerMove::OnEnable() {
    if (_joystick) _joystick->Enable(true);
}

void PlayerMove::OnDisable() {
    if (_joystick) _joystick->Enable(false);
    // A push that was held when the walk stopped would otherwise move the avatar as soon as it is
    // enabled again.
    _joystickMove = Vector2(0);
    if (_zone) _zone->Hide();
}

void PlayerMove::OnUpdate() {
    // The lowest float on the ground lets the first frame in the air win the max, whatever its
    // height, even below zero.
    maxFreeY = controller->IsGrounded() ? kOnTheGround : std::max(maxFreeY, GetNode().Position().y);
}

void PlayerMove::OnPhysicsStep() {
    if (!Avatar.Walked) return;
    Move(GetStep(NormalBehaviour), NormalBehaviour);
    // This needs wasGrounded from the previous step, so the flag is renewed only afterwards.
    checkLanding();
    wasGrounded = controller->IsGrounded();
}

void PlayerMove::checkLanding() {
    const double now = GetClock().Time();
    if (wasGrounded || !controller->IsGrounded() || now - recentLandTime <= kLandingPause) return;
    // Short falls start the pause too. With a peak at 3 m and a landing at 2 m, the fall of 1 m is
    // reported; from 2.5 m it is not.
    recentLandTime = now;
    if (maxFreeY - GetNode().Position().y > kLandingFall && Avatar.Landed) Avatar.Landed();
}

bool PlayerMove::wantsJump() const {
    return GetWorld().Get<input::Input>().GetButton(Jump) || (Avatar.IsJumping && Avatar.IsJumping());
}

Vector3 PlayerMove::GetStep(const PlayerBehaviour& behaviour) {
    // Only the wish is zero: Move still runs, so a dead avatar in the air goes on falling.
    if (Avatar.IsDead && Avatar.IsDead()) return Vector3(0);
    const auto& input = GetWorld().Get<input::Input>();
    Vector3 wish = GameController::IsMobile() ? Vector3(_joystickMove.x, 0, _joystickMove.y)
                                              : Vector3(input.GetAxis(MoveHorizontal), 0, input.GetAxis(MoveVertical));
    // Diagonals are no faster.
    if (glm::length(wish) > 1) wish = glm::normalize(wish);
    wish *= WalkSpeed() * behaviour.Speed;
    if (Step) Step(wish);

    const Handle<render::Camera> camera = render::Camera::Main();
    const Node& view = camera ? camera->GetNode() : GetNode();
    // The camera's pitch tilts the step as well; the ground projection below takes that out again.
    Vector3 step = view.Rotation() * wish;

    if (LadderState != PlayerLadderState::None) {
        // Wrapped into [0, 360), a pitch of -10 becomes 350 and climbs, while 10 goes down.
        const float pitch = std::fmod(view.LocalEulerAngles().x + 360, 360.0f);
        // A jump here only lets go of the ladder: the step is returned without any lift.
        if (wantsJump() || (wish.z < 0 && controller->IsGrounded())) {
            LadderState = PlayerLadderState::None;
        } else {
            // Forward climbs while the view looks up, and goes down otherwise.
            return {0, wish.z * (pitch > 90 ? 1.0f : pitch < 90 ? -1.0f : 0.0f), 0};
        }
        return step;
    }

    const physics::Ray down{GetNode().Position() + Vector3(0, 0.5f, 0), -kUp};
    if (const auto ground = GetWorld().Get<physics::Physics>().Raycast(down)) {
        const float length = glm::length(step);
        const Vector3 along = step - ground->Normal * glm::dot(step, ground->Normal);
        // The length is restored so that looking down does not slow the walk: (0, -3, 4) on level
        // ground becomes (0, 0, 4), then (0, 0, 5). The test keeps a zero vector from being
        // normalized.
        if (length > 0 && glm::length(along) > 0) step = glm::normalize(along) * length;
    }
    if (wantsJump()) {
        if (wasGrounded) {
            if (Avatar.Jumped) Avatar.Jumped();
            maxFreeY = kOnTheGround;
        }
        // A rise to height h needs a speed of sqrt(2gh): 1.2 m under a gravity of 10 takes about
        // 4.9 m/s.
        step.y +=
            behaviour.Free ? WalkSpeed() * behaviour.Speed : std::sqrt(2 * JumpHeight * std::abs(physics::kGravity.y));
    }
    return step;
}

void PlayerMove::Move(Vector3 step, const PlayerBehaviour& behaviour) {
    const float delta = GetClock().SmoothDeltaTime();
    Vector3 current = controller->Velocity();
    if (Velocity) Velocity(current);
    const bool onLadder = LadderState == PlayerLadderState::OnLadder;
    // In the air the fall goes on: a jump pressed there changes nothing.
    if (!behaviour.Free && !controller->IsGrounded() && !onLadder) step.y = current.y;
    if (behaviour.Gravity && !onLadder) step += physics::kGravity * delta;
    step.y = std::clamp(step.y, -kFastestFall, kHighestRise);
    // The body takes a distance, not a velocity. Its grounded state is read again below because
    // this move may have changed it.
    controller->Move(step * delta);

    Vector3 walk{0};
    bool isWalking = false;
    if (controller->IsGrounded()) {
        walk = {step.x, 0, step.z};
        isWalking = glm::length(walk) > 0;
        if (isWalking && Avatar.Moved) Avatar.Moved();
    }
    // The vertical part is left out, so the share drops on a slope: 5 m/s up 30 degrees counts as
    // about 4.3.
    Avatar.Walked(walk / WalkSpeed(), isWalking);
}

}  // namespace tarnwick
