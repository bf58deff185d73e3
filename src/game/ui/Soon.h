#pragma once

#include "engine/widgets/Pointer.h"
#include "game/ui/Controls.h"

namespace tarnwick {
namespace widgets {
class Image;
class Text;
}  // namespace widgets

/// The side of a control on which the "soon" bubble appears.
TARNWICK_ENUM(SoonDirection, None, Right, Top, Left, Bottom);

/// The bubble itself, a copy of the root object's SoonTemplate. Its text follows the language at every step.
class SoonController : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> Text{this, "Image/Text"};
        Control<widgets::Image> Bottom{this, "bottom"};
        Control<widgets::Image> Left{this, "left"};
        Control<widgets::Image> Right{this, "right"};
        Control<widgets::Image> Top{this, "top"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// Shows only the tip that points back at the control.
    void SetDirection(SoonDirection direction);

protected:
    void OnPhysicsStep() override;
};

/// On a control that is not available yet: a click pops the bubble up beside it for a moment.
class SoonButton : public Component, public widgets::IClickHandler {
public:
    static constexpr float kDistance = 130;
    static constexpr float kShownSeconds = 2;
    static constexpr float kFadeSeconds = 0.5f;

    SoonDirection Direction = SoonDirection::None;
    /// Added to the bubble's position.
    Vector2 Delta{0};
    bool shown = false;

    void OnPointerClick(const widgets::PointerEvent& event) override;

protected:
    void Describe(FieldTable& fields) override;

private:
    /// Runs on the root object, so that it ends even when the button's screen closes.
    Routine showBubble();
};

}  // namespace tarnwick
