/*
 * Gives an arsenal tab its click sound once and, on each update, picks the backgrounds that match
 * its toggle and its row.
 */
#include "game/menus/ArsenalTabButton.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/ui/widgets/ButtonAudio.h"

namespace tarnwick {

TARNWICK_COMPONENT(ArsenalTabButton);

void ArsenalTabButton::Describe(FieldTable& fields) {
    fields("SecondRow", SecondRow);
}

void ArsenalTabButton::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    // Enabling can happen repeatedly; the exchange lets only the first pass through, and a
    // ButtonAudio already on the node is kept.
    if (std::exchange(_hasSound, true)) return;
    Node& node = Controls.Toggle->GetNode();
    if (!node.FindComponent<ButtonAudio>()) node.AddComponent<ButtonAudio>();
}

void ArsenalTabButton::OnUpdate() {
    const bool isOn = Controls.Toggle->IsOn();
    Controls.Bg1->SetEnabled(!SecondRow && isOn);
    Controls.Bg2->SetEnabled(!SecondRow || !isOn);
    Controls.Bg2->SetAlpha(SecondRow ? 0.0f : 1.0f);
    Controls.Bg3->SetEnabled(SecondRow && isOn);
}

}  // namespace tarnwick
