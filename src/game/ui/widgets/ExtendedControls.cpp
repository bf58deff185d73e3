#include "game/ui/widgets/ExtendedControls.h"

#include "engine/widgets/Text.h"

namespace tarnwick {

TARNWICK_COMPONENT(ButtonExtended);
TARNWICK_COMPONENT(ToggleExtended);

using widgets::ControlState;

namespace {

/// Cross-fades the state's colour onto every image and text on the control's node and its active descendants, alpha
/// included.
void TintWholeControl(widgets::Selectable& control, ControlState state, bool isInstant) {
    Node& node = control.GetNode();
    if (!node.IsActiveInHierarchy() || control.Transition != widgets::Transition::ColorTint) return;
    // States past the four known ones show as black, which makes such a mistake plain to see.
    const bool isKnown = state >= ControlState::Normal && state <= ControlState::Disabled;
    const Color color = isKnown ? control.Colors.Of(state) : Colors::Black;
    const float seconds = isInstant ? 0 : control.Colors.FadeDuration;
    for (widgets::Image* image : node.GetComponentsInChildren<widgets::Image>()) image->CrossFadeTint(color, seconds);
    for (widgets::Text* text : node.GetComponentsInChildren<widgets::Text>()) text->CrossFadeTint(color, seconds);
}

}  // namespace

void ButtonExtended::DoStateTransition(ControlState state, bool isInstant) {
    if (Transition == widgets::Transition::SpriteSwap) return Button::DoStateTransition(state, isInstant);
    TintWholeControl(*this, state, isInstant);
}

void ToggleExtended::DoStateTransition(ControlState state, bool isInstant) {
    TintWholeControl(*this, state, isInstant);
}

}  // namespace tarnwick
