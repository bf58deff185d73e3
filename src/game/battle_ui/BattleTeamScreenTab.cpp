#include "game/battle_ui/BattleTeamScreenTab.h"

#include "game/battle_ui/BattleDailyItem.h"

#include <cmath>

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/GameAudioClips.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleStartItem.h"
#include "game/battle_ui/BattleUiRules.h"
#include "game/battle_ui/BattleView.h"
#include "game/core/AudioManager.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/ui/FakeProgress.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleTeamScreenTab);

void BattleTeamScreenTab::Describe(FieldTable& fields) {
    fields("ItemLeftPrefab", ItemLeftPrefab);
    fields("ItemRightPrefab", ItemRightPrefab);
    fields("CenterIcons", CenterIcons);
    fields("DailyPrefab", DailyPrefab);
}

void BattleTeamScreenTab::OnCreate() {
    const auto guarded = [this](std::function<void()> action) {
        return [this, action = std::move(action)] { Screen->RunIfNotDisabled(action); };
    };
    Controls.BottomBattleButton->OnClick.Add(*this, guarded([] {
        if (const auto battle = BattleView::Current; battle && battle->EnterBattle) battle->EnterBattle();
    }));
    Controls.BottomLobbyButton->OnClick.Add(*this, guarded([] {
        if (const auto battle = BattleView::Current; battle && battle->ExitBattle) battle->ExitBattle();
    }));
    Controls.BottomArsenalButton->OnClick.Add(*this, guarded([this] {
        if (const auto& arsenal = ScreenManager().Screens.Arsenal) arsenal->Show();
    }));
    Controls.BottomMapButton->OnClick.Add(*this, guarded([this] {
        if (const auto& chooser = ScreenManager().Screens.MapChooser) chooser->Show();
    }));
    Controls.ButtonNextDuel->OnClick.Add(*this, guarded([this] {
        class GameController& root = GameController();
        if (root.MapInfos.empty()) return;
        root.StartBattle(root.MapInfos.front(), BattleModeInfo::Get(BattleMode::Duel));
    }));
}

void BattleTeamScreenTab::OnDisable() {
    ActiveForCamera = false;
    _active = false;
}

void BattleTeamScreenTab::ShowStart() {
    _isStart = true;
    Show();
}

void BattleTeamScreenTab::ShowEnd() {
    if (!BattleResult) throw Error("BattleTeamScreenTab: BattleResult not set");
    _isStart = false;
    Controls.ExpValueText->Value = BattleResult->ExpChange;
    Controls.CoinsValueText->Value = BattleResult->BattleMoneyReward;
    Controls.Medals.SetActive(BattleResult->MedalsChange > 0);
    Controls.MedalsValueText->Value = BattleResult->MedalsChange;
    Show();
}

int BattleTeamScreenTab::Outcome() const {
    const auto battle = BattleView::Current;
    const BattleViewPlayer* local = battle ? battle->Local() : nullptr;
    if (!local) return 0;
    const BattleViewTeam* own = battle->TeamGet(local->TeamId);
    const BattleViewTeam& other = battle->OtherTeam(local->TeamId);
    if (!own) return -1;
    return VictoryOver(battle->ModeInfo.Mode, own->TotalScores, other.TotalScores, own->VictoryPoints,
                       other.VictoryPoints);
}

void BattleTeamScreenTab::Show() {
    ActiveForCamera = true;
    Controls.ForEnd.SetActive(true);
    for (const auto* button :
         {&Controls.BottomBattleButton, &Controls.BottomMapButton, &Controls.BottomArsenalButton}) {
        button->SetActive(true);
    }
    Controls.ButtonNextDuel.SetActive(false);
    // Shown first, so that the rows it makes are switched on.
    BaseScreenTab::Show();
    _active = true;
    GameController().StartRoutine(updateStats());
    OnUpdate();
    Controls.TableLeftText->SetText(Locale::your_team());
    Controls.TableRightText->SetText(Locale::the_sith());
    Controls.Rewards.SetActive(!_isStart);
    Controls.CenterLabel.SetActive(!_isStart);
    const auto icon = [this](size_t index) {
        if (index < CenterIcons.size()) Controls.CenterImage->SetSprite(CenterIcons[index]);
    };
    if (_isStart) {
        icon(0);
    } else {
        const int outcome = Outcome();
        if (outcome == 0) {
            icon(3);
            Controls.CenterLabel->SetText(Locale::tie());
        } else if (outcome < 0) {
            icon(2);
            Controls.TableRightText->SetText(Locale::the_sith_won());
            Controls.CenterLabel->SetText(Locale::defeat());
        } else {
            icon(1);
            Controls.TableLeftText->SetText(Locale::your_team_won());
            Controls.CenterLabel->SetText(Locale::victory());
            AudioManager::Play(&GameAudioClips::BattleWin);
        }
    }
    Controls.BottomRewardLabel->SetText(Locale::reward() + ":");
    Controls.MedalsLabelText->SetText(Locale::medals());
    if (!_isStart && BattleResult) ShowDailyRows(*Controls.DailyHolder, DailyPrefab, *BattleResult, Player());
}

void BattleTeamScreenTab::Peek() {
    Controls.TableLeftText->SetText(Locale::your_team());
    Controls.TableRightText->SetText(Locale::the_sith());
    ActiveForCamera = false;
    Controls.ForEnd.SetActive(false);
    GetNode().SetActive(true);
    if (std::exchange(_active, true)) return;
    GameController().StartRoutine(updateStats());
}

void BattleTeamScreenTab::PeekStop() {
    GetNode().SetActive(false);
}

void BattleTeamScreenTab::UpdateFromLobby() {
    for (const auto* button :
         {&Controls.BottomBattleButton, &Controls.BottomMapButton, &Controls.BottomArsenalButton}) {
        button->SetActive(false);
    }
}

void BattleTeamScreenTab::OnUpdate() {
    int step = 1;
    try {
        Refresh(step);
    } catch (const std::exception& error) {
        throw Error("BattleTeamScreenTab.Update {}: {}", step, error.what());
    }
}

void BattleTeamScreenTab::Refresh(int& step) {
    const auto battle = BattleView::Current;
    if (!battle) return;
    const BattleView& view = *battle;
    step = 2;
    if (view.Room == RoomState::RoundActive) {
        Controls.Time.SetActive(view.TimeLeft >= 0);
        Controls.TimeText->SetText(FormatClock(std::max(0.0f, view.TimeLeft)));
    } else {
        Controls.Time.SetActive(false);
    }
    step = 3;
    const double now = GetClock().Time();
    const BattleViewPlayer* local = view.Local();
    if (local && now - _lastUpdate > 1 && GetNode().IsActiveInHierarchy()) {
        const BattleViewTeam* own = view.TeamGet(local->TeamId);
        Controls.TableLeftScores->SetNumber(own ? own->VictoryPoints : 0);
        Controls.TableRightScores->SetNumber(view.OtherTeam(local->TeamId).VictoryPoints);
        _lastUpdate = now;
    }
    step = 4;
    Controls.BottomArsenalLabel->SetText(Locale::arsenal());
    Controls.BottomBattleLabel->SetText(Locale::battle());
    Controls.BottomLobbyLabel->SetText(Locale::leave_battle());
    Controls.BottomMapLabel->SetText(Locale::change_map());
    Controls.CoinsLabelText->SetText(Locale::coins());
    Controls.CrystallsLabelText->SetText(Locale::crystalls());
    Controls.ExpLabelText->SetText(Locale::experience());
    Controls.KeysLabelText->SetText(Locale::keys());
    Controls.LeagueLabelText->SetText(Locale::league_points());
    Controls.TimeLabel->SetText(Locale::time_to_end());
    step = 5;
    Controls.AutoenterText.SetActive(view.PrewarmTimerStart > 0);
    if (view.PrewarmTimerStart > 0) {
        step = 6;
        const int left = static_cast<int>(std::ceil(40 - (now - view.PrewarmTimerStart)));
        Controls.AutoenterText->SetText(Locale::enter_battle_in_0(left));
    }
}

Routine BattleTeamScreenTab::updateStats() {
    while (_active) {
        const auto battle = BattleView::Current;
        const BattleViewPlayer* local = battle ? battle->Local() : nullptr;
        if (!local) co_return;
        const BattleViewTeam* own = battle->TeamGet(local->TeamId);
        if (own) fill(*Controls.HolderLeft, *own, ItemLeftPrefab);
        fill(*Controls.HolderRight, battle->OtherTeam(local->TeamId), ItemRightPrefab);
        co_await Seconds{1};
    }
}

void BattleTeamScreenTab::fill(Node& holder, const BattleViewTeam& team, const TemplateRef& itemPrefab) {
    const auto battle = BattleView::Current;
    const int rows = battle->ModeInfo.MaxPlayers / 2;
    std::vector<BattleViewPlayer> members;
    for (const BattleViewPlayer& player : battle->Players) {
        if (player.TeamId == team.Id) members.push_back(player);
    }
    const std::vector<const BattleViewPlayer*> ranked = RankByScores(std::span<const BattleViewPlayer>(members));
    for (int index = 0; index < rows; ++index) {
        Node& row = index < holder.ChildCount() ? holder.Child(index) : GetWorld().Instantiate(itemPrefab, &holder);
        const BattleViewPlayer* player = index < static_cast<int>(ranked.size()) ? ranked[index] : nullptr;
        row.Require<BattleStartItem>().Init(player, index + 1, player && player->ActorId == battle->LocalActorId);
    }
    if (team.Left > 0 && holder.ChildCount() == rows) {
        GetWorld().Instantiate(itemPrefab, &holder).Require<BattleStartItem>().Init(team);
    }
}

}  // namespace tarnwick
