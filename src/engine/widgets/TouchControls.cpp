/*
 * Turns pointer events into movement and view input. The stick raises an event with each drag it
 * accepts and another when it lets go, while the pad stores the latest movement for callers to
 * read in the same frame. Both remember the id of the pointer that holds them and ignore drags and
 * releases of other pointers meanwhile. Disabling either one lets go of its pointer.
 */
#include "engine/widgets/TouchControls.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Canvas.h"

namespace tarnwick::widgets {

TARNWICK_COMPONENT(MoveJoystick);
TARNWICK_COMPONENT(LookPad);

void MoveJoystick::Describe(FieldTable& fields) {
    fields("Knob", _knob);
    fields("Radius", _radius);
    if (_radius <= 0) fields.Fail("expected a number above 0");
    fields("DeadZone", _deadZone);
}

void MoveJoystick::Init() {
    if (_knob) Rect::Of(*_knob).SetAnchoredPosition({0, 0});
    // The exchange empties _pointer before the event goes out, so a handler that calls Init again
    // raises no second OnMoveEnd. A stick that was not held raises none.
    if (std::exchange(_pointer, std::nullopt)) OnMoveEnd();
}

void MoveJoystick::Enable(bool isEnabled) {
    _takesInput = isEnabled;
    if (!isEnabled) Init();
}

void MoveJoystick::OnDisable() {
    Widget::OnDisable();
    Init();
}

void MoveJoystick::OnPointerDown(const PointerEvent& event) {
    if (!_takesInput) return;
    _pointer = event.PointerId;
    OnDrag(event);
}

void MoveJoystick::OnDrag(const PointerEvent& event) {
    if (_pointer != event.PointerId) return;
    const Vector2 reach = (GetRect().ScreenToLocal(event.Position) - GetRect().LocalBox().Center()) / _radius;
    const float deflection = std::min(glm::length(reach), 1.0f);
    // With a radius of 70 and a pointer 105 units to the right, reach is (1.5, 0), deflection is
    // capped at 1 and the knob stands at (70, 0).
    if (_knob) Rect::Of(*_knob).SetAnchoredPosition(Normalized(reach) * deflection * _radius);
    // Rescaled so that the output grows from 0 at the edge of the dead zone instead of jumping:
    // with 0.12, a deflection of 0.56 gives 0.44 / 0.88 = 0.5.
    OnMove(Normalized(reach) * InverseLerp(_deadZone, 1, deflection));
}

void MoveJoystick::OnPointerUp(const PointerEvent& event) {
    if (_pointer == event.PointerId) Init();
}

void LookPad::Describe(FieldTable& fields) {
    fields("Scale", _scale);
}

Vector2 LookPad::LookInput() const {
    // _move is not cleared after a drag; the frame stamp is what makes it read as zero from the
    // next frame on.
    return _moveFrame == GetClock().Frame() ? _move : Vector2(0);
}

void LookPad::OnDisable() {
    Widget::OnDisable();
    _pointer.reset();
}

void LookPad::OnPointerDown(const PointerEvent& event) {
    if (!_pointer) _pointer = event.PointerId;
}

void LookPad::OnDrag(const PointerEvent& event) {
    // A finger that has been dragging over the pad while another turned the view takes over once that one is gone.
    if (!_pointer) _pointer = event.PointerId;
    if (_pointer != event.PointerId) return;
    // Event distances are in window pixels: 30 pixels at a scale factor of 2 and a Scale of 1
    // count as 15.
    _move = event.Delta * _scale / GetRect().FindCanvas()->ScaleFactor();
    _moveFrame = GetClock().Frame();
}

void LookPad::OnPointerUp(const PointerEvent& event) {
    if (_pointer == event.PointerId) _pointer.reset();
}

}  // namespace tarnwick::widgets
