#include "game/battle_ui/JoystickZoneController.h"

#include "engine/input/Input.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/TouchControls.h"
#include "engine/widgets/UiSystem.h"
#include "engine/widgets/Widgets.h"

namespace tarnwick {

TARNWICK_COMPONENT(JoystickZoneController);

void JoystickZoneController::Describe(FieldTable& fields) {
    Widget::Describe(fields);
    fields("Joystick", Joystick);
}

void JoystickZoneController::OnCreate() {
    Joystick->Init();
}

void JoystickZoneController::OnUpdate() {
    if (Joystick->GetNode().IsActive() != _touch) Joystick->GetNode().SetActive(_touch);
}

void JoystickZoneController::OnPointerDown(const widgets::PointerEvent& event) {
    size_t hits = 0;
    auto& ui = GetWorld().Get<widgets::UiSystem>();
    for (const input::Touch& touch : GetWorld().Get<input::Input>().Touches()) {
        if (touch.Phase != input::TouchPhase::Began) continue;
        for (const Handle<widgets::Canvas>& layer : ui.Raycasters()) hits += layer->Raycast(touch.Position).size();
    }
    if (hits > 1) return;
    pointerId = event.PointerId;
    widgets::Rect& stick = widgets::Rect::Of(Joystick->GetNode());
    const widgets::Rect& zone = widgets::Rect::Of(GetNode());
    // The stick is anchored at the zone's centre.
    stick.SetAnchoredPosition(zone.ScreenToLocal(event.Position) - zone.LocalBox().Center());
    _touch = true;
    Joystick->GetNode().SetActive(true);
    Joystick->OnPointerDown(event);
}

void JoystickZoneController::OnDrag(const widgets::PointerEvent& event) {
    Joystick->OnDrag(event);
}

void JoystickZoneController::OnPointerUp(const widgets::PointerEvent& event) {
    if (event.PointerId != pointerId) return;
    Joystick->OnPointerUp(event);
    _touch = false;
}

}  // namespace tarnwick
