#include "engine/input/Input.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Physics.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/TouchControls.h"
#include "engine/widgets/UiSystem.h"

namespace tarnwick {

/// Walks a developer through a scene in first person. WASD or the arrows, or the on-screen stick, walk; Space jumps;
/// the mouse turns the view while the right button is held, and so does a finger on the look pad. Keys do nothing
/// while an input field has the keyboard.
///
/// It steers the CharacterBody on its node, which stands at the feet; `Eyes` is a child that carries the camera.
class SceneWalker : public Component {
    void Describe(FieldTable& fields) override {
        fields("Speed", _speed);
        fields("JumpSpeed", _jumpSpeed);
        fields("Sensitivity", _sensitivity);
        fields("Eyes", _eyes);
        fields("Stick", _stick);
        fields("Pad", _pad);
    }

    void OnCreate() override {
        _yaw = GetNode().LocalEulerAngles().y;
        if (!_stick) return;
        _stick->OnMove.Add(*this, [this](Vector2 deflection) { _stickDeflection = deflection; });
        _stick->OnMoveEnd.Add(*this, [this] { _stickDeflection = Vector2(0); });
    }

    bool IsTyping() const {
        const auto& selected = GetWorld().Get<widgets::UiSystem>().Selected();
        return selected && selected.As<widgets::InputField>();
    }

    void OnUpdate() override {
        constexpr float kSteepest = 85;
        // Degrees for a unit of look input: a rate of the mouse times the frame time, or canvas units on the pad.
        constexpr float kPadDegrees = 0.25f;
        const auto& input = GetWorld().Get<input::Input>();
        Vector2 turn(0);
        if (input.IsHeld(input::MouseButton::Right)) {
            turn = Vector2(input.GetAxis("Mouse X"), input.GetAxis("Mouse Y")) * DeltaTime() * _sensitivity;
        }
        if (_pad) turn += _pad->LookInput() * kPadDegrees;
        _yaw = std::fmod(_yaw + turn.x + 360, 360.0f);
        _pitch = std::clamp(_pitch - turn.y, -kSteepest, kSteepest);
        GetNode().SetLocalEulerAngles({0, _yaw, 0});
        if (_eyes) _eyes->SetLocalEulerAngles({_pitch, 0, 0});
        _wantsJump |= !IsTyping() && input.GetButtonDown("Jump");
    }

    void OnPhysicsStep() override {
        auto& body = GetNode().Require<physics::CharacterBody>();
        const auto& input = GetWorld().Get<input::Input>();
        Vector2 wish = _stickDeflection;
        if (!IsTyping()) wish += Vector2(input.GetAxis("Horizontal"), input.GetAxis("Vertical"));
        if (glm::length(wish) > 1) wish = glm::normalize(wish);

        const Vector3 along = GetNode().Rotation() * Vector3(wish.x, 0, wish.y) * _speed;
        const Vector3 normal = body.GroundNormal();
        Vector3 velocity = Normalized(along - normal * glm::dot(along, normal)) * glm::length(along);
        if (!body.IsGrounded()) {
            velocity.y = body.Velocity().y;
        } else if (std::exchange(_wantsJump, false)) {
            velocity.y = _jumpSpeed;
        }
        _wantsJump = false;
        body.Move((velocity + physics::kGravity * DeltaTime()) * DeltaTime());
    }

    float _speed = 5;
    float _jumpSpeed = 4.85f;
    /// Degrees per unit of the mouse axes times the frame time.
    float _sensitivity = 150;
    Handle<Node> _eyes;
    Handle<widgets::MoveJoystick> _stick;
    Handle<widgets::LookPad> _pad;

    float _yaw = 0, _pitch = 0;
    Vector2 _stickDeflection{0};
    bool _wantsJump = false;
};

TARNWICK_COMPONENT(SceneWalker);

}  // namespace tarnwick
