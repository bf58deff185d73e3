#pragma once

#include "engine/widgets/Toggle.h"

/// A button and a toggle whose state colour tints every image and text of the control, so that a label, an icon and
/// a face dim or darken together. The popup's buttons, the lobby's menu buttons and the tab toggles are these.
namespace tarnwick {

class ButtonExtended : public widgets::Button {
protected:
    /// With sprite swap, the plain button's own behaviour and nothing else.
    void DoStateTransition(widgets::ControlState state, bool isInstant) override;
};

/// Unlike the button, it has no sprite-swap fallback: with sprite swap it shows no state at all.
class ToggleExtended : public widgets::Toggle {
protected:
    void DoStateTransition(widgets::ControlState state, bool isInstant) override;
};

}  // namespace tarnwick
