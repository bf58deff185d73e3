/*
 * Fills the bar from the player's record on every physics step and sends a tap on a currency to
 * the bank tab of that currency. The tap handlers are bound on the first enable, and no amounts
 * are kept here, so a change of the record shows at the next step. Without a root object or a
 * player, a step leaves the bar as it was.
 */
#include "game/menus/CurrencyBar.h"

#include "engine/widgets/Widgets.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/menus/BankScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(GemsCoinsController);

namespace {

/// The bank on that tab; nothing in a build without one.
void OpenBank(BankItemType currency) {
    const Handle<GameController>& root = GameController::Existing();
    if (!root || !root->ScreenManager) return;
    if (const Handle<BankScreen> bank = root->ScreenManager->Screens.Bank.As<BankScreen>()) bank->Show(currency);
}

}  // namespace

void GemsCoinsController::OnEnable() {
    // The bar can be enabled again; binding a second time would make one tap call OpenBank twice.
    if (std::exchange(_bound, true)) return;
    const auto bind = [this](const Handle<ButtonExtended>& button, BankItemType currency) {
        if (button) button->OnClick.Add(*this, [currency] { OpenBank(currency); });
    };
    bind(Controls.CoinsButton, BankItemType::Coin);
    bind(Controls.GemsButton, BankItemType::Crystall);
    bind(Controls.MedalsButton, BankItemType::Medal);
}

void GemsCoinsController::OnPhysicsStep() {
    const Handle<GameController>& root = GameController::Existing();
    if (!root || !root->Character) return;
    const auto& player = root->Character;
    const bool isClanMember = player->Clan != nullptr;
    if (Controls.CoinsCount) Controls.CoinsCount->SetNumber(player->Money);
    if (Controls.GemsCount) Controls.GemsCount->SetNumber(player->Crystalls);
    if (Controls.Medals) {
        Controls.Medals.SetActive(isClanMember);
        if (isClanMember && Controls.MedalsCount) Controls.MedalsCount->SetNumber(player->Medals);
    }
    // Switched only as a pair: a bar with just one of the backgrounds keeps it for members and
    // others alike.
    if (Controls.Bg && Controls.BgSmall) {
        Controls.Bg.SetActive(isClanMember);
        Controls.BgSmall.SetActive(!isClanMember);
    }
}

}  // namespace tarnwick
