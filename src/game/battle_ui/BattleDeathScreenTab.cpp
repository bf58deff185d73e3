#include "game/battle_ui/BattleDeathScreenTab.h"

#include <cmath>

#include "engine/widgets/Widgets.h"
#include "game/backend/PlayerRecords.h"
#include "game/battle_ui/BattlePauseScreenTab.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleView.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleDeathScreenTab);

void BattleDeathScreenTab::OnCreate() {
    Controls.LeaveButton->OnClick.Add(*this, [this] {
        Controls.Main.SetActive(false);
        Controls.ExitControl.SetActive(true);
    });
    Controls.ExitControl->onBack = [this] { Controls.Main.SetActive(true); };
    Controls.BattleButton->OnClick.Add(*this, [] {
        if (const auto battle = BattleView::Current; battle && battle->Respawn) battle->Respawn();
    });
}

void BattleDeathScreenTab::OnEnable() {
    Controls.LeaveButtonLabel->SetText(Locale::leave_battle());
    Controls.BattleButtonLabel->SetText(Locale::into_battle());
    Controls.RespawnLabel->SetText(Locale::respawn_in());
}

void BattleDeathScreenTab::OnDisable() {
    SetGrabControls(true);
}

void BattleDeathScreenTab::OnUpdate() {
    if (const auto battle = BattleView::Current) {
        Controls.RespawnText->SetNumber(static_cast<long long>(std::ceil(std::max(0.0f, battle->Avatar.RespawnIn))));
    }
}

void BattleDeathScreenTab::ShowKiller(std::string userName) {
    GameController().StartRoutine(showKiller(std::move(userName)));
}

Routine BattleDeathScreenTab::showKiller(std::string userName) {
    Controls.Main.SetActive(false);
    Controls.ExitControl.SetActive(false);
    Show();
    const auto& player = GameController().Character;
    Controls.KillerText->SetText(player && userName == player->Name ? Locale::dead() : Locale::killed_by_0(userName));
    Controls.KillerText.SetActive(true);
    co_await Seconds{kBannerSeconds};

    Controls.KillerText.SetActive(false);
    Controls.Main.SetActive(true);
    SetGrabControls(false);
    Controls.ExitControl.SetActive(false);
    Controls.Header1->SetText(Locale::killed_by());
    Controls.Header2->SetText(userName);
    Controls.BattleButtonLabel->SetText(Locale::battle());
    Controls.BattleButton->SetInteractable(false);
    Controls.RespawnLabel->SetText(Locale::respawn_in());
    OnUpdate();
    co_await Seconds{kRespawnLockSeconds};
    Controls.BattleButton->SetInteractable(true);
}

void BattleDeathScreenTab::OnExitBattle() {
    Controls.Main.SetActive(true);
    Controls.ExitControl.SetActive(false);
    GetNode().SetActive(false);
}

}  // namespace tarnwick
