/*
 * Runs the pause menu and the two-step leave inside it. Showing the menu releases the controls,
 * and closing it grabs them again and clears the screen's pause. Leave swaps the main part for the
 * exit control, which reports back through two callbacks set in OnCreate. The battle is left
 * through its ExitBattle hook, from the OK of the farewell.
 */
#include "game/battle_ui/BattlePauseScreenTab.h"

#include "engine/widgets/Widgets.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleView.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleExitControl);
TARNWICK_COMPONENT(BattlePauseScreenTab);

// Keeps the value in the battle and then calls the battle's hook if one is set. Without a current
// battle nothing happens.
void SetGrabControls(bool value) {
    const auto battle = BattleView::Current;
    if (!battle) return;
    battle->GrabControls = value;
    if (battle->SetGrabControls) battle->SetGrabControls(value);
}

void BattleExitControl::OnCreate() {
    // The owner's callback brings the main part back before this control hides itself.
    Controls.PenaltyNoButton->OnClick.Add(*this, [this] {
        if (onBack) onBack();
        Controls.Penalty.SetActive(false);
        GetNode().SetActive(false);
    });
    Controls.PenaltyYesButton->OnClick.Add(*this, [this] {
        Controls.Penalty.SetActive(false);
        Controls.End.SetActive(true);
        if (onPenaltyYes) onPenaltyYes();
    });
    Controls.EndButtonOk->OnClick.Add(*this, [] {
        if (const auto battle = BattleView::Current; battle && battle->ExitBattle) battle->ExitBattle();
    });
}

// Each opening starts at the question again, even if the last one ended at the farewell.
void BattleExitControl::OnEnable() {
    SetLabels();
    Controls.Penalty.SetActive(true);
    Controls.End.SetActive(false);
}

void BattleExitControl::SetLabels() {
    Controls.PenaltyText->SetText(Locale::are_you_sure());
    Controls.PenaltyYesButtonLabel->SetText(Locale::yes());
    Controls.PenaltyNoButtonLabel->SetText(Locale::no());
    Controls.EndTitle->SetText(Locale::bye());
    Controls.EndDescription->SetText(Locale::tap_anywhere_to_close());
    Controls.EndMinusText1->SetText("");
    Controls.EndMinusText2->SetText(Locale::too_bad());
    Controls.EndButtonOkLabel->SetText(Locale::ok());
}

void BattlePauseScreenTab::OnCreate() {
    Controls.ContinueButton->OnClick.Add(*this, [this] { Close(); });
    Controls.ThanksButton->OnClick.Add(*this, [this] { Close(); });
    Controls.LeaveButton->OnClick.Add(*this, [this] {
        Controls.Main.SetActive(false);
        Controls.ExitControl.SetActive(true);
    });
    Controls.ExitControl->onBack = [this] { Controls.Main.SetActive(true); };
    // The title goes once the player has said yes, and Show turns it on again for the next pause.
    Controls.ExitControl->onPenaltyYes = [this] { Controls.Title.SetActive(false); };
}

void BattlePauseScreenTab::Show() {
    SetGrabControls(false);
    Controls.Main.SetActive(true);
    Controls.ExitControl.SetActive(false);
    Controls.Title.SetActive(true);
    SetLabels();
    BaseScreenTab::Show();
}

// Does not hide the tab itself: clearing the pause starts a state update on the screen, and that
// update decides which tab goes.
void BattlePauseScreenTab::Close() {
    SetGrabControls(true);
    if (Screen->IsPaused()) Screen->SetIsPaused(false);
}

void BattlePauseScreenTab::SetLabels() {
    Controls.Title->SetText(Locale::pause_menu());
    Controls.LeaveButtonLabel->SetText(Locale::leave_battle());
    Controls.SettingsButtonLabel->SetText(Locale::settings());
    Controls.ContinueButtonLabel->SetText(Locale::lbl_return());
    Controls.ThanksButtonLabel->SetText(Locale::thank_you());
}

}  // namespace tarnwick
