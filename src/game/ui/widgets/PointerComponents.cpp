#include "game/ui/widgets/PointerComponents.h"

#include "engine/input/Device.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"

namespace tarnwick {

TARNWICK_COMPONENT(HeldDown);
TARNWICK_COMPONENT(PointerDownhandler);
TARNWICK_COMPONENT(LockCursorPointerDown);
TARNWICK_COMPONENT(ButtonSliderMover);

void HeldDown::OnPointerDown(const widgets::PointerEvent& /*event*/) {
    _down = true;
}

void HeldDown::OnPointerUp(const widgets::PointerEvent& /*event*/) {
    _down = false;
}

void HeldDown::OnDisable() {
    // The release of a hidden node never arrives.
    _down = false;
    Widget::OnDisable();
}

void PointerDownhandler::OnPointerDown(const widgets::PointerEvent& /*event*/) {
    onDown();
}

void LockCursorPointerDown::OnPointerDown(const widgets::PointerEvent& /*event*/) {
    if (Disabled) return;
    // A captured cursor is hidden too; from the next frame on the UI leaves the mouse to the game.
    GetWorld().Get<input::Device>().IsCursorCaptured = true;
    const auto button = GetNode().GetComponent<widgets::Button>();
    if (button && button->IsInteractable()) button->OnClick();
}

void ButtonSliderMover::Describe(FieldTable& fields) {
    Widget::Describe(fields);
    fields("Slider", Slider);
    fields("Delta", Delta);
}

void ButtonSliderMover::OnPointerDown(const widgets::PointerEvent& /*event*/) {
    isDown = true;
}

void ButtonSliderMover::OnPointerUp(const widgets::PointerEvent& /*event*/) {
    isDown = false;
}

void ButtonSliderMover::OnPointerExit(const widgets::PointerEvent& /*event*/) {
    isDown = false;
}

void ButtonSliderMover::OnDisable() {
    isDown = false;
    Widget::OnDisable();
}

void ButtonSliderMover::OnPhysicsStep() {
    if (isDown && Slider) Slider->SetValue(Slider->Value() + Delta);
}

}  // namespace tarnwick
