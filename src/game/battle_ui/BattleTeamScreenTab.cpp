/*
 * Shows the two sides of a team battle at its start, at its end and as a peek. ShowStart and
 * ShowEnd differ in one flag, which Show reads to choose the picture, the titles and the rewards.
 * After that two things keep the display live: the frame update refreshes clock, victory points
 * and labels, and the updateStats routine refills both tables once a second while the tab is
 * active. All of them read the current battle afresh and cope with there being none.
 */
#include "game/battle_ui/BattleTeamScreenTab.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/GameAudioClips.h"
#include "game/battle_ui/BattleDeathmatchTabs.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleStartItem.h"
#include "game/battle_ui/BattleUiRules.h"
#include "game/battle_ui/BattleView.h"
#include "game/core/AudioManager.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleTeamScreenTab);

void BattleTeamScreenTab::Describe(FieldTable& fields) {
    fields("ItemLeftPrefab", ItemLeftPrefab);
    fields("ItemRightPrefab", ItemRightPrefab);
    fields("CenterIcons", CenterIcons);
    BattleEndScreenTab::Describe(fields);
}

void BattleTeamScreenTab::OnCreate() {
    BattleEndScreenTab::OnCreate();
    Controls.ButtonNextDuel->OnClick.Add(*this, [this] {
        Screen->RunIfNotDisabled([this] {
            // The word "class" is needed: a function of the same name hides the type here.
            class GameController& root = GameController();
            if (root.MapInfos.empty()) return;
            root.StartBattle(root.MapInfos.front(), BattleModeInfo::Get(BattleMode::Duel));
        });
    });
}

void BattleTeamScreenTab::ShowStart() {
    _isStart = true;
    Show();
}

void BattleTeamScreenTab::ShowEnd() {
    if (!BattleResult) throw Error("BattleTeamScreenTab: BattleResult not set");
    _isStart = false;
    Show();
}

// Without a local player the answer is a draw. OtherTeam runs before the check of the own side, so
// it throws unless exactly one other side exists; if that one is the only side left in the list,
// the own side has lost.
int BattleTeamScreenTab::Outcome() const {
    const auto battle = BattleView::Current;
    const BattleViewPlayer* local = battle ? battle->Local() : nullptr;
    if (!local) return 0;
    const BattleViewTeam* ownTeam = battle->TeamGet(local->TeamId);
    const BattleViewTeam& otherTeam = battle->OtherTeam(local->TeamId);
    if (!ownTeam) return -1;
    return VictoryOver(battle->ModeInfo.Mode, ownTeam->TotalScores, otherTeam.TotalScores, ownTeam->VictoryPoints,
                       otherTeam.VictoryPoints);
}

void BattleTeamScreenTab::Show() {
    Controls.ButtonNextDuel.SetActive(false);
    // Shown first, so that the rows it makes are switched on.
    ShowWithEnd();
    // Refreshed at once, so that the first picture does not wait for the next frame's update.
    OnUpdate();
    // Both titles are set back on each display, because an earlier end may have left a "won" title
    // in one of them; the outcome below replaces only the winner's.
    Controls.TableLeftText->SetText(Locale::your_team());
    Controls.TableRightText->SetText(Locale::the_sith());
    Controls.End.Rewards.SetActive(!_isStart);
    Controls.CenterLabel.SetActive(!_isStart);
    const auto icon = [this](size_t index) {
        // A template with fewer icons keeps the picture it has.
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
    Controls.End.SetLabels();
    if (!_isStart) ShowRewards();
}

void BattleTeamScreenTab::Peek() {
    Controls.TableLeftText->SetText(Locale::your_team());
    Controls.TableRightText->SetText(Locale::the_sith());
    BattleEndScreenTab::Peek();
}

void BattleTeamScreenTab::OnUpdate() {
    int step = 1;
    try {
        Refresh(step);
    } catch (const std::exception& error) {
        // The step was passed by reference, so it still holds the stage that threw: a missing
        // other side is reported with step 3.
        throw Error("BattleTeamScreenTab.Update {}: {}", step, error.what());
    }
}

void BattleTeamScreenTab::Refresh(int& step) {
    const auto battle = BattleView::Current;
    if (!battle) return;
    const BattleView& view = *battle;
    step = 2;
    RefreshClock(view, *Controls.Time, *Controls.TimeText, *Controls.TimeLabel);
    step = 3;
    const double now = GetClock().Time();
    const BattleViewPlayer* local = view.Local();
    // The points change at most about once a second. The time moves on only while the tab is
    // visible, so a tab hidden for longer than that is brought up to date by its first update.
    if (local && now - _lastUpdate > 1 && GetNode().IsActiveInHierarchy()) {
        const BattleViewTeam* own = view.TeamGet(local->TeamId);
        Controls.TableLeftScores->SetNumber(own ? own->VictoryPoints : 0);
        Controls.TableRightScores->SetNumber(view.OtherTeam(local->TeamId).VictoryPoints);
        _lastUpdate = now;
    }
    step = 4;
    Controls.End.SetLabels();
    step = 5;
    RefreshAutoenter(view, Controls.AutoenterText.GetNode(), *Controls.AutoenterText, now);
}

Routine BattleTeamScreenTab::updateStats() {
    while (_active) {
        const auto battle = BattleView::Current;
        const BattleViewPlayer* local = battle ? battle->Local() : nullptr;
        // Ends the routine for good, not just this turn.
        if (!local) co_return;
        const BattleViewTeam* own = battle->TeamGet(local->TeamId);
        if (own) fill(*Controls.HolderLeft, *own, ItemLeftPrefab);
        fill(*Controls.HolderRight, battle->OtherTeam(local->TeamId), ItemRightPrefab);
        co_await Seconds{1};
    }
}

// Must be called with a battle present, as it reads the battle without a check; updateStats has
// made sure of it just before, with no wait in between. Each side gets half of the mode's places:
// 10 players make 5 rows.
void BattleTeamScreenTab::fill(Node& holder, const BattleViewTeam& team, const TemplateRef& itemPrefab) {
    const auto battle = BattleView::Current;
    const int rows = battle->ModeInfo.MaxPlayers / 2;
    std::vector<BattleViewPlayer> members;
    for (const BattleViewPlayer& player : battle->Players) {
        if (player.TeamId == team.Id) members.push_back(player);
    }
    FillRanking(holder, itemPrefab, rows, members);
    // The leavers' line comes after the ranked rows. Once added it makes the count rows + 1, so a
    // pass that still finds it adds no second one; the line keeps its own numbers fresh.
    if (team.Left > 0 && holder.ChildCount() == rows) {
        GetWorld().Instantiate(itemPrefab, &holder).Require<BattleStartItem>().Init(team);
    }
}

}  // namespace tarnwick
