#include "game/battle_ui/JoystickZoneController.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/TouchControls.h"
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

void JoystickZoneController::OnDisable() {
    Widget::OnDisable();
    // The lift of its finger does not reach a hidden zone: it shows no stick when it comes back.
    _touch = false;
}

void JoystickZoneController::OnPointerDown(const widgets::PointerEvent& event) {
    // A press on something that lies over the zone belongs to that. What lies behind the zone, the look pad, does
    // not count, and neither does another finger that lands elsewhere at the same time: it has its own control.
    if (event.Hits.empty() || event.Hits.front() != GetNode()) return;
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
