#pragma once

#include "engine/widgets/Pointer.h"

namespace tarnwick::widgets {

/// An on-screen stick whose knob follows one pointer within `Radius` of its centre. Its handlers may also be called
/// by a zone around it, even while its node is inactive.
class MoveJoystick : public Widget, public IPressHandler, public IDragHandler {
public:
    /// The deflection, of length 0 to 1; 0 within the dead zone.
    Event<Vector2> OnMove;
    Event<> OnMoveEnd;

    /// Lets go and centres the knob.
    void Init();
    /// A disabled stick lets go and takes no input.
    void Enable(bool isEnabled);

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const PointerEvent& event) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnDisable() override;

private:
    Handle<Node> _knob;
    float _radius = 70;
    float _deadZone = 0.12f;
    bool _takesInput = true;
    std::optional<int> _pointer;
};

/// An area over which one finger turns the view: one that lands on it, or one that slides onto it from a control
/// that does not drag, such as a held fire button.
class LookPad : public Widget, public IPressHandler, public IDragHandler {
public:
    /// How far the finger moved in this frame: canvas units times `Scale`.
    Vector2 LookInput() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    bool DragsAtOnce() const override { return true; }
    bool TakesSlidingPointers() const override { return true; }
    void OnDrag(const PointerEvent& event) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnDisable() override;
    bool CatchesPointer() const override { return true; }

private:
    float _scale = 1;
    std::optional<int> _pointer;
    Vector2 _move;
    std::uint64_t _moveFrame = 0;
};

}  // namespace tarnwick::widgets
