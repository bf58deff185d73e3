#pragma once

#include "engine/base/Event.h"
#include "engine/widgets/Pointer.h"
#include "engine/widgets/Widget.h"

namespace tarnwick {
namespace widgets {
class Slider;
}

/// True from a press on its node until that press is released, wherever the pointer is by then.
class HeldDown : public widgets::Widget, public widgets::IPressHandler {
public:
    bool Down() const { return _down; }

    void OnPointerDown(const widgets::PointerEvent& event) override;
    void OnPointerUp(const widgets::PointerEvent& event) override;

protected:
    void OnDisable() override;
    bool CatchesPointer() const override { return true; }

private:
    bool _down = false;
};

/// Raises `onDown` on every press on its node.
class PointerDownhandler : public widgets::Widget, public widgets::IPressHandler {
public:
    Event<> onDown;

    void OnPointerDown(const widgets::PointerEvent& event) override;

protected:
    bool CatchesPointer() const override { return true; }
};

/// On the desktop, a press on its node captures the mouse cursor and then clicks the node's button, when it has an
/// interactable one. The battle switches it off on phones, where there is no cursor.
class LockCursorPointerDown : public widgets::Widget, public widgets::IPressHandler {
public:
    /// Shared by all of them.
    static inline bool Disabled = false;

    void OnPointerDown(const widgets::PointerEvent& event) override;

protected:
    bool CatchesPointer() const override { return true; }
};

/// Moves a slider by `Delta` each physics step while its node is pressed; the slider keeps to its range.
class ButtonSliderMover : public widgets::Widget, public widgets::IPressHandler, public widgets::IHoverHandler {
public:
    Handle<widgets::Slider> Slider;
    float Delta = 0.1f;

    bool IsDown() const { return isDown; }

    void OnPointerDown(const widgets::PointerEvent& event) override;
    void OnPointerUp(const widgets::PointerEvent& event) override;
    void OnPointerExit(const widgets::PointerEvent& event) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnPhysicsStep() override;
    void OnDisable() override;
    bool CatchesPointer() const override { return true; }

private:
    bool isDown = false;
};

}  // namespace tarnwick
