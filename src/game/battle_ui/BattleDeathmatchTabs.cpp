#include "game/battle_ui/BattleDeathmatchTabs.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleStartItem.h"
#include "game/battle_ui/BattleUiRules.h"
#include "game/battle_ui/BattleView.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleStartDeathmatchScreenTab);
TARNWICK_COMPONENT(BattleEndDeathmatchScreenTab);

void FillRanking(Node& holder, const TemplateRef& itemPrefab, int rows) {
    if (const auto battle = BattleView::Current) FillRanking(holder, itemPrefab, rows, battle->Players);
}

void FillRanking(Node& holder, const TemplateRef& itemPrefab, int rows, std::span<const BattleViewPlayer> players) {
    const auto battle = BattleView::Current;
    if (!battle) return;
    const std::vector<const BattleViewPlayer*> ranked = RankByScores(players);
    for (int index = 0; index < rows; ++index) {
        Node& row =
            index < holder.ChildCount() ? holder.Child(index) : holder.GetWorld().Instantiate(itemPrefab, &holder);
        const BattleViewPlayer* player = index < static_cast<int>(ranked.size()) ? ranked[index] : nullptr;
        row.Require<BattleStartItem>().Init(player, index + 1, player && player->ActorId == battle->LocalActorId);
    }
}

// The start tab.

void BattleStartDeathmatchScreenTab::Describe(FieldTable& fields) {
    fields("ItemPrefab", ItemPrefab);
}

void BattleStartDeathmatchScreenTab::OnCreate() {
    // These act at once, without the end tabs' guard.
    Controls.Buttons.Wire(*this, [](const std::function<void()>& action) { action(); });
}

void BattleStartDeathmatchScreenTab::Show() {
    BaseScreenTab::Show();
    _active = true;
    GameController().StartRoutine(updateStats());
    Refresh();
}

void BattleStartDeathmatchScreenTab::Refresh() {
    const auto battle = BattleView::Current;
    if (!battle) return;
    Controls.TimeText->SetText(battle->Room == RoomState::RoundActive ? FormatClock(std::max(0.0f, battle->TimeLeft))
                                                                      : Locale::waiting());
    Controls.TimeLabel.SetActive(battle->TimeLeft >= 0);
    Controls.TimeLabel->SetText(Locale::time_to_end());
    Controls.TableTitleText->SetText(battle->ModeInfo.LocalizedName());
    Controls.Buttons.SetLabels();
}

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
    BattleEndScreenTab::Describe(fields);
}

void BattleEndDeathmatchScreenTab::OnEnable() {
    if (const auto battle = BattleView::Current) Controls.TableTitleText->SetText(battle->ModeInfo.LocalizedName());
    Controls.End.SetLabels();
    Controls.Title->SetText(Locale::battle_ended());
}

void BattleEndDeathmatchScreenTab::Show() {
    if (!BattleResult) throw Error("BattleEndDeathmatchScreenTab: BattleResult not set");
    ShowWithEnd();
    ShowRewards();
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
