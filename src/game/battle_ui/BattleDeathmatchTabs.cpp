/*
 * Drives the two deathmatch tables, the one before entering and the one at the end. Both take
 * their data from BattleView::Current and rewrite their rows through FillRanking once a second, in
 * a coroutine that lives while _active is set. The start tab also refreshes its clock and texts on
 * every update. The end tab has two entrances: Show, which needs BattleResult set beforehand, and
 * Peek, which shows the bare ranking. The bottom buttons share one wiring, and each tab supplies
 * the guard that runs their actions.
 */
#include "game/battle_ui/BattleDeathmatchTabs.h"

#include "game/battle_ui/BattleDailyItem.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleStartItem.h"
#include "game/battle_ui/BattleUiRules.h"
#include "game/battle_ui/BattleView.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/ui/FakeProgress.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleStartDeathmatchScreenTab);
TARNWICK_COMPONENT(BattleEndDeathmatchScreenTab);

// The table gets `rows` lines even when fewer players are present: with 8 rows and 3 players,
// indexes 3 to 7 are given a null player. Without a current battle the lines stay as they were.
void FillRanking(Node& holder, const TemplateRef& itemPrefab, int rows) {
    const auto battle = BattleView::Current;
    if (!battle) return;
    const std::vector<const BattleViewPlayer*> ranked =
        RankByScores(std::span<const BattleViewPlayer>(battle->Players));
    for (int index = 0; index < rows; ++index) {
        // A new line becomes the holder's next child, so the following pass finds it under the
        // same index and makes no further one.
        Node& row =
            index < holder.ChildCount() ? holder.Child(index) : holder.GetWorld().Instantiate(itemPrefab, &holder);
        const BattleViewPlayer* player = index < static_cast<int>(ranked.size()) ? ranked[index] : nullptr;
        // Places count from 1. The null test comes first because an empty line has no ActorId to
        // compare.
        row.Require<BattleStartItem>().Init(player, index + 1, player && player->ActorId == battle->LocalActorId);
    }
}

// The tabs call this on a temporary, so the click handlers must not refer to the struct; each
// holds its own copies of the guard and the action.
void BattleBottomButtons::Wire(Component& owner, const std::function<void(const std::function<void()>&)>& guard) {
    // Looked up at the click, so a screen manager or screen that is absent then makes the button
    // do nothing.
    const auto screens = [] { return GameController::Instance().ScreenManager; };
    const auto on = [&owner, guard](widgets::Button& button, const std::function<void()>& action) {
        button.OnClick.Add(owner, [guard, action] { guard(action); });
    };
    on(*Battle, [] {
        if (const auto battle = BattleView::Current; battle && battle->EnterBattle) battle->EnterBattle();
    });
    on(*Lobby, [] {
        if (const auto battle = BattleView::Current; battle && battle->ExitBattle) battle->ExitBattle();
    });
    on(*Arsenal, [screens] {
        if (const auto manager = screens(); manager && manager->Screens.Arsenal) manager->Screens.Arsenal->Show();
    });
    on(*Map, [screens] {
        if (const auto manager = screens(); manager && manager->Screens.MapChooser) manager->Screens.MapChooser->Show();
    });
}

void BattleBottomButtons::SetLabels() const {
    ArsenalLabel->SetText(Locale::arsenal());
    BattleLabel->SetText(Locale::battle());
    LobbyLabel->SetText(Locale::leave_battle());
    MapLabel->SetText(Locale::change_map());
}

void BattleBottomButtons::ShowMenuButtons(bool isShown) const {
    for (const auto* button : {&Battle, &Map, &Arsenal}) (*button)->GetNode().SetActive(isShown);
}

// The start tab.

void BattleStartDeathmatchScreenTab::Describe(FieldTable& fields) {
    fields("ItemPrefab", ItemPrefab);
}

BattleBottomButtons BattleStartDeathmatchScreenTab::Buttons() const {
    // The values are matched by position to the struct's fields. Handles of the same type could be
    // swapped here without a compile error, and a button would then run another one's action.
    return {Controls.BottomLobbyButton,  Controls.BottomMapButton,  Controls.BottomArsenalButton,
            Controls.BottomBattleButton, Controls.BottomLobbyLabel, Controls.BottomMapLabel,
            Controls.BottomArsenalLabel, Controls.BottomBattleLabel};
}

void BattleStartDeathmatchScreenTab::OnCreate() {
    // These act at once, without the end tabs' guard.
    Buttons().Wire(*this, [](const std::function<void()>& action) { action(); });
}

void BattleStartDeathmatchScreenTab::Show() {
    BaseScreenTab::Show();
    // Set before the coroutine is started, since its loop tests the flag before the first pass.
    _active = true;
    GameController().StartRoutine(updateStats());
    Refresh();
}

void BattleStartDeathmatchScreenTab::Refresh() {
    const auto battle = BattleView::Current;
    if (!battle) return;
    // The clock runs only in an active round and is held at zero, so -0.5 reads as 0; any other
    // room state shows the waiting text.
    Controls.TimeText->SetText(battle->Room == RoomState::RoundActive ? FormatClock(std::max(0.0f, battle->TimeLeft))
                                                                      : Locale::waiting());
    // A negative time hides the label whatever state the room is in.
    Controls.TimeLabel.SetActive(battle->TimeLeft >= 0);
    Controls.TimeLabel->SetText(Locale::time_to_end());
    Controls.TableTitleText->SetText(battle->ModeInfo.LocalizedName());
    Buttons().SetLabels();
}

// The battle is fetched anew on each pass because it may end during the wait. A cleared flag is
// noticed at the next wake, up to a second later.
Routine BattleStartDeathmatchScreenTab::updateStats() {
    while (_active) {
        const auto battle = BattleView::Current;
        if (!battle) co_return;
        FillRanking(*Controls.Holder, ItemPrefab, battle->ModeInfo.MaxPlayers);
        co_await Seconds{1};
    }
}

// The end tab.

void BattleEndDeathmatchScreenTab::Describe(FieldTable& fields) {
    fields("ItemPrefab", ItemPrefab);
    fields("DailyPrefab", DailyPrefab);
}

BattleBottomButtons BattleEndDeathmatchScreenTab::Buttons() const {
    return {Controls.BottomLobbyButton,  Controls.BottomMapButton,  Controls.BottomArsenalButton,
            Controls.BottomBattleButton, Controls.BottomLobbyLabel, Controls.BottomMapLabel,
            Controls.BottomArsenalLabel, Controls.BottomBattleLabel};
}

void BattleEndDeathmatchScreenTab::OnCreate() {
    // Screen is read at the click, and RunIfNotDisabled decides whether the action runs.
    Buttons().Wire(*this, [this](const std::function<void()>& action) { Screen->RunIfNotDisabled(action); });
}

void BattleEndDeathmatchScreenTab::OnEnable() {
    if (const auto battle = BattleView::Current) Controls.TableTitleText->SetText(battle->ModeInfo.LocalizedName());
    Buttons().SetLabels();
    Controls.CoinsLabelText->SetText(Locale::coins());
    Controls.CrystallsLabelText->SetText(Locale::crystalls());
    Controls.ExpLabelText->SetText(Locale::experience());
    Controls.KeysLabelText->SetText(Locale::keys());
    Controls.LeagueLabelText->SetText(Locale::league_points());
    Controls.Title->SetText(Locale::battle_ended());
    Controls.BottomRewardLabel->SetText(Locale::reward() + ":");
    Controls.MedalsLabelText->SetText(Locale::medals());
}

void BattleEndDeathmatchScreenTab::OnDisable() {
    _active = false;
    ActiveForCamera = false;
}

void BattleEndDeathmatchScreenTab::Show() {
    // Checked before anything changes, so a call without a result leaves the tab as it was; the
    // lines below dereference it.
    if (!BattleResult) throw Error("BattleEndDeathmatchScreenTab: BattleResult not set");
    _active = true;
    ActiveForCamera = true;
    // Undoes what an earlier Peek or UpdateFromLobby hid.
    Controls.ForEnd.SetActive(true);
    Buttons().ShowMenuButtons(true);
    BaseScreenTab::Show();
    GameController().StartRoutine(updateStats());
    Controls.ExpValueText->Value = BattleResult->ExpChange;
    Controls.CoinsValueText->Value = BattleResult->BattleMoneyReward;
    // A change of zero or less hides the whole medals block, though its value is still written.
    Controls.Medals.SetActive(BattleResult->MedalsChange > 0);
    Controls.MedalsValueText->Value = BattleResult->MedalsChange;
    ShowDailyRows(*Controls.DailyHolder, DailyPrefab, *BattleResult, Player());
}

void BattleEndDeathmatchScreenTab::Peek() {
    ActiveForCamera = false;
    Controls.ForEnd.SetActive(false);
    GetNode().SetActive(true);
    // The exchange sets the flag and yields its old value, so a Peek while the loop already runs
    // starts no second one.
    if (std::exchange(_active, true)) return;
    GameController().StartRoutine(updateStats());
}

void BattleEndDeathmatchScreenTab::PeekStop() {
    // Deactivation leads to OnDisable, which clears _active; the next Peek therefore starts the
    // loop again.
    GetNode().SetActive(false);
}

void BattleEndDeathmatchScreenTab::UpdateFromLobby() {
    // The lobby button stays, as ShowMenuButtons does not touch it. The other three return with
    // the next Show.
    Buttons().ShowMenuButtons(false);
}

Routine BattleEndDeathmatchScreenTab::updateStats() {
    while (_active) {
        const auto battle = BattleView::Current;
        if (!battle) co_return;
        FillRanking(*Controls.Holder, ItemPrefab, battle->ModeInfo.MaxPlayers);
        co_await Seconds{1};
    }
}

}  // namespace tarnwick
