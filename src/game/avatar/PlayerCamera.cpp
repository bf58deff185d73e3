/*
 * Turns a target node by mouse on the desktop and by look pad on a phone, and decides each frame
 * whether it may. The frame update first handles the sensitivity keys, then asks updateGrab, which
 * owns the cursor capture and the _stopped flag, and only then turns the view. The mouse path
 * reads the current angles back from the node, while the touch path keeps its own pitch in
 * rotationY and overwrites the node's.
 */
#include "game/avatar/PlayerCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/TouchControls.h"
#include "engine/widgets/UiSystem.h"
#include "game/avatar/PlayerController.h"
#include "game/avatar/PlayerState.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle_ui/BattleIngameScreenTab.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(PlayerCamera);

namespace {

// The keys by their place on the keyboard, right of P.
constexpr auto kLessSensitive = static_cast<input::Key>(47);
constexpr auto kMoreSensitive = static_cast<input::Key>(48);
// The setting is shown as a percentage, so these run from 5% to 150% in steps of 5.
constexpr float kSensitivityStep = 0.05f, kLeastSensitivity = 0.05f, kMostSensitivity = 1.5f;

}  // namespace

void PlayerCamera::Describe(FieldTable& fields) {
    fields("target", target);
    fields("camera", camera);
    fields("PlayerState", PlayerState);
    fields("lookSpeed", lookSpeed);
    fields("maxAngle", maxAngle);
    fields("StartsFree", StartsFree);
    fields("Sensitivity", Sensitivity);
    fields("Smooth", Smooth);
    fields("minimumY", minimumY);
    fields("maximumY", maximumY);
}

void PlayerCamera::OnCreate() {
    if (!target) target = GetNode();
    if (!camera) camera = render::Camera::Main();
    // A phone has no cursor to leave free, so there StartsFree has no effect.
    _stopped = StartsFree && !GameController::IsMobile();
}

void PlayerCamera::OnDisable() {
    // A camera that no longer turns lets the cursor go.
    if (auto* device = GetWorld().Find<input::Device>()) device->IsCursorCaptured = false;
}

// Brings the angle into range before clamping. With limits of -85 and 85, 350 becomes -10 and
// passes, while 200 becomes -160 and ends at -85. Without the wrap, looking slightly up would
// clamp to the lower limit of the view.
float PlayerCamera::ClampAngle(float angle, float min, float max) {
    angle = std::fmod(angle, 360.0f);
    if (min < 0 && angle > 180) angle -= 360;
    return std::clamp(angle, min, max);
}

void PlayerCamera::Look(Vector2 look) {
    Vector3 angles = target->LocalEulerAngles();
    angles.x = ClampAngle(angles.x + look.x, -maxAngle, maxAngle);
    // Yaw is unbounded; only the pitch has limits.
    angles.y += look.y;
    target->SetLocalEulerAngles(angles);
}

void PlayerCamera::OnUpdate() {
    if (!GameController::IsInit) return;
    // Runs before the grab check, so the keys also work while the view is stopped.
    adjustSensitivity();
    if (!updateGrab() || !target) return;
    if (GameController::IsMobile()) {
        lookByTouch();
    } else {
        lookByMouse();
    }
}

void PlayerCamera::adjustSensitivity() {
    const auto& input = GetWorld().Get<input::Input>();
    // If both keys are pressed in one frame, the increase wins.
    const float change = input.WasPressed(kMoreSensitive)   ? kSensitivityStep
                         : input.WasPressed(kLessSensitive) ? -kSensitivityStep
                                                            : 0;
    if (change == 0) return;
    GameController& game = GameController::Instance();
    float& sensitivity = game.Settings.Sensitivity;
    sensitivity = std::clamp(sensitivity + change, kLeastSensitivity, kMostSensitivity);
    game.SaveSettings();
    if (!BattleController::Instance) return;
    const auto hud = PlayerController::Hud();
    if (hud && hud->GetNode().IsActiveInHierarchy()) {
        hud->ShowMessage(Locale::mouse_sensitivity_() + std::to_string(Round(sensitivity * 100)) + "%");
    }
}

bool PlayerCamera::updateGrab() {
    auto& device = GetWorld().Get<input::Device>();
    const auto& input = GetWorld().Get<input::Input>();
    const bool isMobile = GameController::IsMobile();
    const auto& battle = BattleController::Instance;
    // Setting _stopped means that lifting the switch is not enough: the view waits for a click on
    // the world, a new finger or a captured cursor.
    if (battle && battle->DisableMouseGrab) {
        device.IsCursorCaptured = false;
        _stopped = true;
        return false;
    }
    // The dead look through the death camera.
    if (battle && battle->PlayerController && battle->PlayerController->Model() &&
        battle->PlayerController->Model()->IsDead()) {
        // Neither the cursor nor _stopped is touched here, so a view that was turning before the
        // death turns again afterwards without a click.
        return false;
    }
    if (DisableMouseGrab) {
        device.IsCursorCaptured = false;
        _stopped = true;
        return false;
    }
    if (!isMobile && input.HasMouse() && input.WasPressed(input::MouseButton::Left)) {
        // A click on a control is the control's; only one on the world takes the cursor back.
        const bool overControl =
            !device.IsCursorCaptured && !GetWorld().Get<widgets::UiSystem>().Raycast(input.MousePosition()).empty();
        // The raycast is made only while the cursor is free. With a captured cursor each click
        // belongs to the world, even where a control lies under it.
        if (overControl) return false;
        _stopped = false;
    } else if (_stopped) {
        // On a phone any new finger is the press that resumes; on a desktop a capturing button may have taken the
        // cursor back meanwhile.
        const bool resumes =
            isMobile
                ? std::ranges::any_of(input.Touches(),
                                      [](const input::Touch& touch) { return touch.Phase == input::TouchPhase::Began; })
                : device.IsCursorCaptured;
        if (!resumes) return false;
        _stopped = false;
    }
    if (!isMobile) device.IsCursorCaptured = true;
    // Must come after the capture above, or the cursor would be taken straight back. The view
    // still turns in this frame, and _stopped holds it from the next.
    if (!isMobile && input.WasPressed(input::Key::Escape)) {
        device.IsCursorCaptured = false;
        _stopped = true;
    }
    return true;
}

void PlayerCamera::lookByMouse() {
    const auto& input = GetWorld().Get<input::Input>();
    // Without a PlayerState the view counts as grounded and turns at full speed.
    const bool isGrounded = !PlayerState || PlayerState->Grounded;
    const float slowing = isGrounded ? 1.0f : 2.0f;
    const float fieldOfView = camera ? camera->FieldOfView : 60.0f;
    const float sensitivity = GameController::Instance().Settings.Sensitivity;
    // Narrower views turn more slowly. With lookSpeed 2 and sensitivity 0.5, a field of view of 60
    // gives 180 and one of 15 gives 90, each times the smoothed frame time.
    const float factor = lookSpeed * (fieldOfView + 30) * sensitivity * 2 * GetClock().SmoothDeltaTime();
    // The vertical axis is negated because a positive pitch looks down.
    const Vector2 look{-input.GetAxis(LookVertical) / slowing, input.GetAxis(LookHorizontal) / slowing};
    Look(look * factor);
}

void PlayerCamera::lookByTouch() {
    if (!_lookpad) _lookpad = GetWorld().FindComponent<widgets::LookPad>();
    const Vector2 input = _lookpad ? _lookpad->LookInput() : Vector2(0);
    const float share = Smooth * GetClock().DeltaTime();
    // Without a look pad the input is zero, so a turn in progress fades out instead of stopping
    // dead.
    lookAt = {Lerp(lookAt.x, input.x, share), Lerp(lookAt.y, input.y, share)};

    Node& turned = *target;
    turned.SetLocalRotation(turned.LocalRotation() * AngleAxis(lookAt.x * Sensitivity / 10, kUp));
    // Clamping the stored pitch needs no wrapping, since it never comes back from the node's
    // angles. A smoothed input of 4 at Sensitivity 2.5 adds 1 degree per frame.
    rotationY = std::clamp(rotationY + lookAt.y * Sensitivity / 10, minimumY, maximumY);
    const Vector3 angles = turned.LocalEulerAngles();
    // The yaw turn above comes first; its angles are then read back, and only the pitch is
    // replaced.
    turned.SetLocalEulerAngles({-rotationY, angles.y, angles.z});
}

}  // namespace tarnwick
