/*
 * Keeps the visible state of controls in step with input. Pointer events change a pressed flag and
 * a hover count, PresentState derives one state from these and the interactable switches, and Show
 * applies it as a nudge plus a tint or sprite. RefreshState acts only on a difference, whereas
 * enabling and disabling show the state afresh and without a fade.
 */
#include "engine/widgets/Button.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Canvas.h"

namespace tarnwick::widgets {
namespace {

/// Under the mouse a control rises by this share of its press depth.
constexpr float kHoverLift = 0.5f;

}  // namespace

TARNWICK_COMPONENT(Button);

Color ColorBlock::Of(ControlState state) const {
    // Must follow the order of ControlState, whose value is the index.
    const Color colors[] = {Normal, Highlighted, Pressed, Disabled};
    // The multiplier scales alpha as well, so 0.5 also halves the opacity.
    return colors[static_cast<int>(state)] * Color{Multiplier, Multiplier, Multiplier, Multiplier};
}

void Selectable::Describe(FieldTable& fields) {
    fields("Interactable", _isInteractable);
    fields("Transition", Transition);
    fields("Target", TargetGraphic);
    fields("NormalColor", Colors.Normal);
    fields("HighlightedColor", Colors.Highlighted);
    fields("PressedColor", Colors.Pressed);
    fields("DisabledColor", Colors.Disabled);
    fields("ColorMultiplier", Colors.Multiplier);
    fields("FadeDuration", Colors.FadeDuration);
    fields("HighlightedSprite", _highlightedSprite);
    fields("PressedSprite", _pressedSprite);
    fields("DisabledSprite", _disabledSprite);
    fields("PressDepth", _pressDepth);
}

void Selectable::OnBind() {
    Widget::OnBind();
    if (!TargetGraphic) TargetGraphic = GetNode().GetComponentInChildren<Image>(Include::Inactive);
}

void Selectable::OnEnable() {
    Widget::OnEnable();
    Show(PresentState(), true);
}

void Selectable::OnDisable() {
    Widget::OnDisable();
    // Dropped before PresentState is asked, so that a control disabled in mid-press does not come
    // back pressed or highlighted.
    _isPressed = false;
    _pointersOver = 0;
    Show(PresentState(), true);
}

bool Selectable::IsInteractable() const {
    // The walk starts at the control's own rectangle, so a group on the same node counts too.
    for (const Rect* rect = &GetRect(); rect; rect = rect->ParentRect()) {
        if (rect->Group() && !rect->Group()->IsInteractable()) return false;
    }
    return _isInteractable;
}

void Selectable::SetInteractable(bool isInteractable) {
    if (std::exchange(_isInteractable, isInteractable) != isInteractable) RefreshState();
}

ControlState Selectable::PresentState() const {
    // The order is the priority: disabled hides a press, and a press hides hovering.
    if (!IsInteractable()) return ControlState::Disabled;
    if (_isPressed) return ControlState::Pressed;
    return _pointersOver > 0 ? ControlState::Highlighted : ControlState::Normal;
}

void Selectable::RefreshState() {
    // A control that is not active is skipped here; OnEnable brings it up to date.
    if (IsActiveAndEnabled() && PresentState() != _state) Show(PresentState(), false);
}

void Selectable::Show(ControlState state, bool isInstant) {
    _state = state;
    // With a press depth of 4, pressing moves the picture by -4 and hovering by +2; other states
    // put it back at 0.
    const float lift = state == ControlState::Pressed ? -1 : state == ControlState::Highlighted ? kHoverLift : 0;
    GetRect().SetNudge({0, lift * _pressDepth});
    DoStateTransition(state, isInstant);
}

void Selectable::DoStateTransition(ControlState state, bool isInstant) {
    if (Transition == widgets::Transition::SpriteSwap) SwapSprite(state);
    if (Transition == widgets::Transition::ColorTint && TargetGraphic) {
        TargetGraphic->CrossFadeTint(Colors.Of(state), isInstant ? 0 : Colors.FadeDuration);
    }
}

void Selectable::SwapSprite(ControlState state) {
    // Indexed by ControlState. Normal has no override, which gives the image its own sprite back.
    const SpriteRef sprites[] = {nullptr, _highlightedSprite, _pressedSprite, _disabledSprite};
    if (const Handle<Image> image = TargetGraphic.As<Image>())
        image->SetOverrideSprite(sprites[static_cast<int>(state)]);
}

void Selectable::OnPointerDown(const PointerEvent&) {
    _isPressed = true;
    RefreshState();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    _isPressed = false;
    RefreshState();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    // Counted rather than flagged, so with two pointers over it the control stays highlighted when
    // one leaves.
    ++_pointersOver;
    RefreshState();
}

void Selectable::OnPointerExit(const PointerEvent&) {
    // OnDisable may have zeroed the count before this exit arrives. At -1, the next enter would
    // only reach 0 and show no highlight.
    _pointersOver = std::max(_pointersOver - 1, 0);
    RefreshState();
}

void Button::OnPointerClick(const PointerEvent&) {
    if (AcceptsInput()) OnClick();
}

}  // namespace tarnwick::widgets
