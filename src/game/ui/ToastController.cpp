/*
 * Shows a message at full alpha, waits, then fades it out and deactivates its node.
 */
#include "game/ui/ToastController.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"

namespace tarnwick {

TARNWICK_COMPONENT(ToastController);

void ToastController::Describe(FieldTable& fields) {
    fields("CanvasGroup", CanvasGroup);
    fields("Text", Text);
}

void ToastController::Show(std::string_view text, float duration) {
    CanvasGroup->SetAlpha(1);
    // A wait or fade left over from the last message would otherwise fade or hide the new one too
    // early.
    _wait.Stop();
    _fade.Stop();
    CanvasGroup->StopFade();
    Text->SetText(text);
    CanvasGroup->GetNode().SetActive(true);
    _wait = StartRoutine(showAsync(duration));
}

Routine ToastController::showAsync(float duration) {
    co_await Seconds{duration};
    _fade = CanvasGroup->FadeTo(0, kFadeSeconds).OnComplete([group = CanvasGroup] {
        if (group) group->GetNode().SetActive(false);
    });
}

}  // namespace tarnwick
