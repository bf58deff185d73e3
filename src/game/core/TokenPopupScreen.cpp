/*
 * Each frame compares the session's state with the panel and shows or hides it accordingly. The
 * button starts a routine on the root object, and a flag held meanwhile blocks a second start and
 * greys the button.
 */
#include "game/core/TokenPopupScreen.h"

#include "engine/base/ScopeGuard.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/GameController.h"

namespace tarnwick {

TARNWICK_COMPONENT(TokenPopupScreen);

void TokenPopupScreen::Describe(FieldTable& fields) {
    fields("Panel", Panel);
    fields("ReconnectButton", ReconnectButton);
}

void TokenPopupScreen::OnCreate() {
    ReconnectButton->OnClick.Add(*this, [this] {
        // On the root object, which outlives a change of scene.
        if (!_isSigningIn) GameController::Instance().StartRoutine(signInAgain());
    });
}

void TokenPopupScreen::OnUpdate() {
    const auto& client = GameController::Instance().Client;
    const bool isForgotten = GameController::IsInit && client && !client->Token;
    if (Panel->IsActive() != isForgotten) Panel->SetActive(isForgotten);
    ReconnectButton->SetInteractable(!_isSigningIn);
}

Routine TokenPopupScreen::signInAgain() {
    const auto busy = HoldFlag(_isSigningIn);
    GameController& root = GameController::Instance();
    // Signing in comes first, since the player is loaded with the session that it brings. The
    // guard above lives in the routine's frame, so it spans both waits.
    co_await root.Auth();
    co_await root.LoadUser(true);
}

}  // namespace tarnwick
