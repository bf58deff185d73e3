#include "game/ui/widgets/TokenPopupScreen.h"

#include "engine/base/ScopeGuard.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(TokenPopupScreen);

void TokenPopupScreen::OnCreate() {
    Controls.BtnRight->OnClick.Add(*this, [this] {
        // The button is disabled while busy; a click raised by code must not start a second reconnect either.
        if (!isBusy) StartRoutine(reconnect());
    });
}

void TokenPopupScreen::OnUpdate() {
    const Handle<GameController>& root = GameController::Existing();
    if (!root || !root->Client || !GameController::IsInit) return;
    Controls.BtnRight->SetInteractable(!isBusy);
    if (root->Client->Token) return;
    Controls.Text->SetText(Locale::disconnected());
    Controls.BtnRightLabel->SetText(Locale::reconnect());
    Controls.Core.SetActive(true);
}

Routine TokenPopupScreen::reconnect() {
    const auto busy = HoldFlag(isBusy);
    // A failed sign-in ends this routine here, and the root object shows its own no-connection panel.
    co_await GameController::Instance().Auth();
    GameController& root = GameController::Instance();
    if (root.Character) co_await root.LoadUser(true);
    if (GameController::Instance().Client && GameController::Instance().Client->Token) Controls.Core.SetActive(false);
}

}  // namespace tarnwick
