#pragma once

#include "engine/widgets/Image.h"
#include "engine/widgets/Pointer.h"

namespace tarnwick::widgets {

TARNWICK_ENUM(Transition, None, ColorTint, SpriteSwap);
enum class ControlState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Color Normal = Colors::White;
    Color Highlighted = Colors::White;
    Color Pressed{0.82f, 0.82f, 0.82f};
    Color Disabled{0.62f, 0.62f, 0.66f};
    float Multiplier = 1;
    float FadeDuration = 0.08f;

    /// Times the multiplier.
    Color Of(ControlState state) const;
};

/// Base of the controls. It catches pointers over all of its rectangle and shows its state on its target graphic.
class Selectable : public Widget, public IPressHandler, public IHoverHandler {
public:
    /// Its own switch, and that of every canvas group above it.
    bool IsInteractable() const;
    void SetInteractable(bool isInteractable);
    ControlState State() const { return _state; }
    /// Shows the present state, if it is another than the one shown.
    void RefreshState();

    widgets::Transition Transition = widgets::Transition::ColorTint;
    ColorBlock Colors;
    /// Unless authored, the first image on its node or below it.
    Handle<Graphic> TargetGraphic;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

    /// It became the selected element, or stopped being it.
    virtual void OnSelectionChanged(bool /*isSelected*/) {}

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnEnable() override;
    void OnDisable() override;
    bool CatchesPointer() const override { return true; }

    /// Tints the target graphic or swaps its sprite, as the transition says.
    virtual void DoStateTransition(ControlState state, bool isInstant);
    /// Puts the state's sprite, if one is authored, in the place of the target image's own.
    void SwapSprite(ControlState state);
    bool AcceptsInput() const { return IsActiveAndEnabled() && IsInteractable(); }

private:
    ControlState PresentState() const;
    void Show(ControlState state, bool isInstant);

    SpriteRef _highlightedSprite, _pressedSprite, _disabledSprite;
    /// How far its picture sinks while pressed.
    float _pressDepth = 0;
    bool _isInteractable = true;
    bool _isPressed = false;
    int _pointersOver = 0;
    ControlState _state = ControlState::Normal;
};

class Button : public Selectable, public IClickHandler {
public:
    /// Raising it by hand, `OnClick()`, works whether or not the button is interactable.
    Event<> OnClick;

    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace tarnwick::widgets
