/*
 * Pops a short-lived bubble up beside a clicked control. The click marks the button as shown and
 * starts a routine on the game controller, which copies the template, turns its tip, places it,
 * waits and fades it out. Two scope guards then destroy the copy and let the button be clicked
 * again, however the routine ends.
 */
#include "game/ui/Soon.h"

#include "engine/base/ScopeGuard.h"
#include "engine/input/Device.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(SoonController);
TARNWICK_COMPONENT(SoonButton);

void SoonController::SetDirection(SoonDirection direction) {
    // The tip is on the side opposite the bubble's: a bubble above the control shows its bottom
    // tip. None hides all four.
    Controls.Bottom.SetActive(direction == SoonDirection::Top);
    Controls.Top.SetActive(direction == SoonDirection::Bottom);
    Controls.Left.SetActive(direction == SoonDirection::Right);
    Controls.Right.SetActive(direction == SoonDirection::Left);
}

void SoonController::OnPhysicsStep() {
    Controls.Text->SetText(Locale::soon());
}

void SoonButton::Describe(FieldTable& fields) {
    fields("Direction", Direction);
    fields("Delta", Delta);
}

void SoonButton::OnPointerClick(const widgets::PointerEvent&) {
    if (shown) return;
    shown = true;
    GameController::Instance().StartRoutine(showBubble());
}

Routine SoonButton::showBubble() {
    // Holds a handle because the button may be destroyed before the routine ends. Declared first,
    // this guard runs last, after the bubble is gone.
    const ScopeGuard hidden([self = Handle<SoonButton>(this)] {
        if (self) self->shown = false;
    });
    const Handle<widgets::Canvas> canvas = GetNode().GetComponentInParent<widgets::Canvas>();
    Node& bubble = GetWorld().Instantiate(GameController::Instance().SoonTemplate,
                                          canvas ? Handle<Node>(&canvas->GetNode()) : Handle<Node>());
    const Handle<Node> copy = bubble;
    const ScopeGuard destroy([copy] {
        if (copy) copy->Destroy();
    });
    bubble.Require<SoonController>().SetDirection(Direction);

    const Vector2 screen = GetWorld().Get<input::Device>().ScreenSize;
    // On a screen twice the reference width, scale.x is 2 and the distance of 130 becomes 260.
    // Delta is added unscaled.
    const Vector2 scale = screen / widgets::kReferenceSize;
    Vector3 offset{0};
    switch (Direction) {
        case SoonDirection::Right: offset = kRight * kDistance * scale.x; break;
        case SoonDirection::Left: offset = -kRight * kDistance * scale.x; break;
        case SoonDirection::Top: offset = kUp * kDistance * scale.y; break;
        case SoonDirection::Bottom: offset = -kUp * kDistance * scale.y; break;
        case SoonDirection::None: break;
    }
    // Without a direction the copy stays where it was instantiated, and Delta is ignored.
    if (Direction != SoonDirection::None) bubble.SetPosition(GetNode().Position() + offset + Vector3(Delta, 0));

    co_await Seconds{kShownSeconds};
    co_await copy->Require<widgets::CanvasGroup>().FadeTo(0, kFadeSeconds);
}

}  // namespace tarnwick
