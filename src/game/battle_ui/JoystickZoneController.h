#pragma once

#include "engine/widgets/Pointer.h"

namespace tarnwick {
namespace widgets {
class MoveJoystick;
}

/// The floating movement stick's area: a finger that lands anywhere in it brings the stick under itself and drives
/// it. A press on something that lies over the zone is left to that.
class JoystickZoneController : public widgets::Widget, public widgets::IPressHandler, public widgets::IDragHandler {
public:
    Handle<widgets::MoveJoystick> Joystick;

    /// The avatar's movement stops: the stick hides without a lift.
    void Hide() { _touch = false; }
    bool IsTouched() const { return _touch; }

    void OnPointerDown(const widgets::PointerEvent& event) override;
    void OnPointerUp(const widgets::PointerEvent& event) override;
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const widgets::PointerEvent& event) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    bool CatchesPointer() const override { return true; }

private:
    bool _touch = false;
    int pointerId = 0;
};

}  // namespace tarnwick
