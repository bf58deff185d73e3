/*
 * Drives the room's table displays: it binds the parts under "for end", routes the bottom buttons
 * and starts the table's refresh. A display opens through Peek, which hides the end part, or
 * through ShowWithEnd, which shows it with its menu buttons. Both set _active and start the
 * derived class's updateStats on the GameController; OnDisable clears the flag again. The static
 * Refresh functions turn the battle's state into clock and countdown text.
 */
#include "game/battle_ui/BattleEndScreenTab.h"

#include <cmath>

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/battle_ui/BattleDailyItem.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleUiRules.h"
#include "game/battle_ui/BattleView.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/ui/FakeProgress.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

// isUnderEnd picks one root for all the paths: the lobby button is bound at "for end/bottom/lobby"
// with true and at "bottom/lobby" with false. Each title lies below its button, so hiding the
// button hides both.
BattleBottomButtons::BattleBottomButtons(ControlsRecord* record, bool isUnderEnd)
    : BottomLobbyButton(record, isUnderEnd ? "for end/bottom/lobby" : "bottom/lobby"),
      BottomMapButton(record, isUnderEnd ? "for end/bottom/map" : "bottom/map"),
      BottomArsenalButton(record, isUnderEnd ? "for end/bottom/arsenal" : "bottom/arsenal"),
      BottomBattleButton(record, isUnderEnd ? "for end/bottom/battle" : "bottom/battle"),
      BottomLobbyLabel(record, isUnderEnd ? "for end/bottom/lobby/title" : "bottom/lobby/title"),
      BottomMapLabel(record, isUnderEnd ? "for end/bottom/map/title" : "bottom/map/title"),
      BottomArsenalLabel(record, isUnderEnd ? "for end/bottom/arsenal/title" : "bottom/arsenal/title"),
      BottomBattleLabel(record, isUnderEnd ? "for end/bottom/battle/title" : "bottom/battle/title") {}

void BattleBottomButtons::Wire(Component& owner, const std::function<void(const std::function<void()>&)>& guard) const {
    const auto screens = [] { return GameController::Instance().ScreenManager; };
    // guard and action are captured by copy, because the handlers run after Wire has returned.
    // owner is used only during the call.
    const auto on = [&owner, guard](widgets::Button& button, const std::function<void()>& action) {
        button.OnClick.Add(owner, [guard, action] { guard(action); });
    };
    on(*BottomBattleButton, [] {
        // The battle is looked up at the click, not when the buttons are wired. Without a battle,
        // or with EnterBattle unset, the click does nothing.
        if (const auto battle = BattleView::Current; battle && battle->EnterBattle) battle->EnterBattle();
    });
    on(*BottomLobbyButton, [] {
        if (const auto battle = BattleView::Current; battle && battle->ExitBattle) battle->ExitBattle();
    });
    on(*BottomArsenalButton, [screens] {
        if (const auto manager = screens(); manager && manager->Screens.Arsenal) manager->Screens.Arsenal->Show();
    });
    on(*BottomMapButton, [screens] {
        if (const auto manager = screens(); manager && manager->Screens.MapChooser) manager->Screens.MapChooser->Show();
    });
}

void BattleBottomButtons::SetLabels() const {
    BottomArsenalLabel->SetText(Locale::arsenal());
    BottomBattleLabel->SetText(Locale::battle());
    BottomLobbyLabel->SetText(Locale::leave_battle());
    BottomMapLabel->SetText(Locale::change_map());
}

// The lobby button is not in the list, so the way out of the battle stays as it was for either
// value.
void BattleBottomButtons::ShowMenuButtons(bool isShown) const {
    for (const auto* button : {&BottomBattleButton, &BottomMapButton, &BottomArsenalButton}) button->SetActive(isShown);
}

BattleEndControls::BattleEndControls(ControlsRecord* record)
    : ForEnd(record, "for end"),
      DailyHolder(record, "for end/daily holder"),
      Rewards(record, "for end/reward"),
      Medals(record, "for end/reward/medals"),
      BottomRewardLabel(record, "for end/reward/reward label"),
      ExpValueText(record, "for end/reward/exp/holder/value"),
      CoinsValueText(record, "for end/reward/coins/holder/value"),
      CrystallsValueText(record, "for end/reward/crystalls/holder/value"),
      KeysValueText(record, "for end/reward/keys/holder/value"),
      LeagueValueText(record, "for end/reward/league/holder/value"),
      MedalsValueText(record, "for end/reward/medals/holder/value"),
      ExpLabelText(record, "for end/reward/exp/holder/label"),
      CoinsLabelText(record, "for end/reward/coins/holder/label"),
      CrystallsLabelText(record, "for end/reward/crystalls/holder/label"),
      KeysLabelText(record, "for end/reward/keys/holder/label"),
      LeagueLabelText(record, "for end/reward/league/holder/label"),
      MedalsLabelText(record, "for end/reward/medals/holder/label"),
      Buttons(record, true) {}

void BattleEndControls::SetLabels() const {
    Buttons.SetLabels();
    BottomRewardLabel->SetText(Locale::reward() + ":");
    CoinsLabelText->SetText(Locale::coins());
    CrystallsLabelText->SetText(Locale::crystalls());
    ExpLabelText->SetText(Locale::experience());
    KeysLabelText->SetText(Locale::keys());
    LeagueLabelText->SetText(Locale::league_points());
    MedalsLabelText->SetText(Locale::medals());
}

void BattleEndControls::SetRewards(const BattleResult& result) const {
    ExpValueText->Value = result.ExpChange;
    CoinsValueText->Value = result.BattleMoneyReward;
    // Only a gain shows the medal row, whose value and label lie below it; experience and coins
    // are written even when they are 0.
    Medals.SetActive(result.MedalsChange > 0);
    MedalsValueText->Value = result.MedalsChange;
}

void BattleEndScreenTab::Describe(FieldTable& fields) {
    fields("DailyPrefab", DailyPrefab);
}

void BattleEndScreenTab::OnCreate() {
    EndControls().Buttons.Wire(*this,
                               [this](const std::function<void()>& action) { Screen->RunIfNotDisabled(action); });
}

// Clearing _active lets the next Peek start a refresh; left true, Peek would return early and
// start none.
void BattleEndScreenTab::OnDisable() {
    ActiveForCamera = false;
    _active = false;
}

void BattleEndScreenTab::Peek() {
    ActiveForCamera = false;
    EndControls().ForEnd.SetActive(false);
    GetNode().SetActive(true);
    // std::exchange sets the flag and hands back the old one: the first Peek gets false and starts
    // updateStats, a repeat while the tab is on gets true and adds no second refresh.
    if (std::exchange(_active, true)) return;
    GameController().StartRoutine(updateStats());
}

void BattleEndScreenTab::PeekStop() {
    GetNode().SetActive(false);
}

void BattleEndScreenTab::UpdateFromLobby() {
    EndControls().Buttons.ShowMenuButtons(false);
}

void BattleEndScreenTab::ShowWithEnd() {
    ActiveForCamera = true;
    EndControls().ForEnd.SetActive(true);
    EndControls().Buttons.ShowMenuButtons(true);
    // Shown first: showing switches the tab off and on, which ends a refresh that was running.
    BaseScreenTab::Show();
    // Set after Show, since OnDisable clears the flag if the tab was already on.
    _active = true;
    GameController().StartRoutine(updateStats());
}

void BattleEndScreenTab::ShowRewards() {
    // Without a result the controls keep what they last showed.
    if (!BattleResult) return;
    EndControls().SetRewards(*BattleResult);
    ShowDailyRows(*EndControls().DailyHolder, DailyPrefab, *BattleResult, Player());
}

void BattleEndScreenTab::RefreshClock(const BattleView& view, Node& time, widgets::Text& text, widgets::Text& label) {
    if (view.Room == RoomState::RoundActive) {
        // A TimeLeft of -1 hides the clock, and the clamp keeps the text at 0 instead of a
        // negative time.
        time.SetActive(view.TimeLeft >= 0);
        text.SetText(FormatClock(std::max(0.0f, view.TimeLeft)));
    } else {
        time.SetActive(false);
    }
    label.SetText(Locale::time_to_end());
}

void BattleEndScreenTab::RefreshAutoenter(const BattleView& view, Node& node, widgets::Text& text, double now) {
    node.SetActive(view.PrewarmTimerStart > 0);
    if (view.PrewarmTimerStart <= 0) return;
    // Rounded up, so a started second still counts: with a start of 100 and now at 112.3, 27.7 are
    // left and the text says 28. It reaches 0 only once the full 40 have passed.
    const int left = static_cast<int>(std::ceil(40 - (now - view.PrewarmTimerStart)));
    text.SetText(Locale::enter_battle_in_0(left));
}

}  // namespace tarnwick
