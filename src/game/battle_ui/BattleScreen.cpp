/*
 * Chooses what the battle shows and runs the display at the end of a round. Room, player and pause
 * changes go through UpdateState, which starts a routine that asks DecideBattleState and carries
 * out its answer. At an end that routine continues into the end sequence: result tab, level-up and
 * perhaps an offer of a video. Several such routines can overlap, so each end has an occasion
 * number, and a routine that wakes with an old number stops. The screen also handles escape, the
 * peek at the score tabs and the kill feed.
 */
#include "game/battle_ui/BattleScreen.h"

#include "engine/base/ScopeGuard.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/GameAudioClips.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle_ui/BattleDeathScreenTab.h"
#include "game/battle_ui/BattleDeathmatchTabs.h"
#include "game/battle_ui/BattleDuelScreenTab.h"
#include "game/battle_ui/BattleIngameScreenTab.h"
#include "game/battle_ui/BattleKillEventItem.h"
#include "game/battle_ui/BattleLevelupTab.h"
#include "game/battle_ui/BattlePauseScreenTab.h"
#include "game/battle_ui/BattleTeamScreenTab.h"
#include "game/battle_ui/BattleView.h"
#include "game/battle_ui/BattleViewBridge.h"
#include "game/battle_ui/TouchControls.h"
#include "game/core/AudioManager.h"
#include "game/core/GameController.h"
#include "game/core/LoadingController.h"
#include "game/core/PoolManager.h"
#include "game/menus/LobbyScreen.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleScreen);

void BattleScreen::Describe(FieldTable& fields) {
    BaseScreen::Describe(fields);
    fields("BattleKillEventItemPrefab", BattleKillEventItemPrefab);
}

std::vector<Handle<BattleScreen::Tab>> BattleScreen::TabsGet() {
    return {Controls.InGameTab, Controls.PauseTab,   Controls.DmEndTab, Controls.DmStartTab,
            Controls.DeathTab,  Controls.LevelupTab, Controls.TeamTab,  Controls.DuelTab};
}

// The level-up tab is the remainder: a current tab that matches none of the comparisons counts as
// Levelup.
BattleTab BattleScreen::CurrentTabKind() const {
    if (!CurrentTab) return BattleTab::None;
    if (CurrentTab == Handle<Tab>(Controls.InGameTab)) return BattleTab::InGame;
    if (CurrentTab == Handle<Tab>(Controls.PauseTab)) return BattleTab::Pause;
    if (CurrentTab == Handle<Tab>(Controls.TeamTab)) return BattleTab::Team;
    if (CurrentTab == Handle<Tab>(Controls.DeathTab)) return BattleTab::Death;
    if (CurrentTab == Handle<Tab>(Controls.DmStartTab)) return BattleTab::DmStart;
    if (CurrentTab == Handle<Tab>(Controls.DmEndTab)) return BattleTab::DmEnd;
    if (CurrentTab == Handle<Tab>(Controls.DuelTab)) return BattleTab::Duel;
    return BattleTab::Levelup;
}

void BattleScreen::OnBind() {
    BaseScreenWithTabs<BattleScreen>::OnBind();
    ConnectBattleScreen();
}

void BattleScreen::OnUpdate() {
    RefreshBattleView();
}

void BattleScreen::OnEnable() {
    BaseScreen::OnEnable();
    // The exchange yields the old value, so the listeners are added at the first enabling alone.
    // Adding them again would run each handler twice for one event.
    if (std::exchange(_listening, true)) return;
    Controls.TopCenterTouchHold->onHold.Add(*this, [this](bool isHeld) { Peek(isHeld); });
    // A reward counts as the end of the video too, so the wait in adPopup ends whichever of the
    // two events comes.
    GameController().onVideoReward.Add(*this, [this](AdRewards, const Reward& earned) {
        videoClosed = true;
        reward = earned;
    });
    GameController().onVideoClosed.Add(*this, [this] { videoClosed = true; });
}

void BattleScreen::OnDisable() {
    BaseScreen::OnDisable();
    if (isPaused) {
        // The flag is cleared before the update, because the update reads isPaused for its
        // decision.
        isPaused = false;
        UpdateState();
    }
}

// Changes the flag and leaves the tabs to the state update. An unchanged value starts no update.
void BattleScreen::SetIsPaused(bool value) {
    if (value == isPaused) return;
    isPaused = value;
    UpdateState();
}

// Takes the key whenever there is a battle, even if nothing follows, as on the death display.
// Without a battle it returns false and leaves the key to the caller.
bool BattleScreen::TakeEscape() {
    const std::shared_ptr<BattleView> battle = BattleView::Current;
    if (!battle) return false;
    if (isPaused) {
        Controls.PauseTab->Close();
    } else if (battle->State == PlayerNetworkState::Entered && CurrentTabKind() == BattleTab::InGame) {
        SetIsPaused(true);
    }
    return true;
}

// Runs as a routine because an update that meets the end of a round goes on waiting inside
// endSequence. Other updates may start and finish during that time.
void BattleScreen::UpdateState(RoomState roomState, PlayerNetworkState state) {
    GameController().StartRoutine(updateState(roomState, state));
}

void BattleScreen::UpdateState() {
    const std::shared_ptr<BattleView> battle = BattleView::Current;
    if (!battle) {
        // The battle is gone: only the level-up tab goes.
        Controls.LevelupTab.SetActive(false);
        return;
    }
    UpdateState(battle->Room, battle->State);
}

void BattleScreen::RunIfNotDisabled(const std::function<void()>& action) {
    if (!DisableDueToPopup) action();
}

bool BattleScreen::UICameraClearColor() const {
    return Controls.RoomState->IsActive() || Controls.TeamTab->ActiveForCamera || Controls.DuelTab->ActiveForCamera ||
           Controls.DmStartTab.GetNode().IsActive() || Controls.DmEndTab->ActiveForCamera;
}

Routine BattleScreen::updateState(RoomState roomState, PlayerNetworkState state) {
    const std::shared_ptr<BattleView> battle = BattleView::Current;
    BattleStateInput input{.Room = roomState, .State = state, .HasBattle = battle != nullptr};
    if (battle) {
        input.Mode = battle->ModeInfo.Mode;
        // The avatar is read only when the battle has one; without it the player does not count as
        // dead.
        input.IsDead = battle->HasAvatar && battle->Avatar.IsDead;
    }
    input.IsPaused = isPaused;
    input.Current = CurrentTabKind();
    const BattleStateDecision decision = DecideBattleState(input);
    using Action = BattleStateDecision::Action;
    // In the lobby case the tabs still open are refreshed and the routine ends here. The occasion
    // stays as it is, so an offer made for that end may still appear over the lobby.
    if (decision.Do == Action::Lobby) {
        if (Controls.TeamTab.GetNode().IsActive()) Controls.TeamTab->UpdateFromLobby();
        if (Controls.DmEndTab.GetNode().IsActive()) Controls.DmEndTab->UpdateFromLobby();
        if (Controls.DuelTab.GetNode().IsActive()) Controls.DuelTab->UpdateFromLobby();
        co_return;
    }
    Controls.LevelupTab.SetActive(false);
    if (!battle) co_return;
    // A battle that is not at its end, or whose next round starts: what the last end began is over. The peek lasts
    // only while the player is in play.
    if (state != PlayerNetworkState::GotReward || roomState == RoomState::StartingRound) ++_occasion;
    if (state != PlayerNetworkState::Entered) StopPeek();

    Controls.RoomState.SetActive(decision.StatusPanel);
    if (decision.Unpause) {
        // The update started here meets the end as well and runs its sequence: one sequence is enough.
        isPaused = false;
        UpdateState();
        co_return;
    }
    if (decision.HudOn) Controls.InGameTab.SetActive(true);
    if (decision.PauseOff) Controls.PauseTab.SetActive(false);

    switch (decision.Do) {
        case Action::ShowDeath:
            if (const auto& killer = battle->Avatar.Killer) {
                Controls.DeathTab->ShowKiller(killer->UserName, killer->Inventory, killer->WeaponId);
            } else {
                Controls.DeathTab->ShowKiller(battle->Avatar.KillerName, {}, "");
            }
            Controls.InGameTab.SetActive(false);
            break;
        case Action::ShowStart:
            if (decision.StartTab == BattleTab::Team) Controls.TeamTab->ShowStart();
            if (decision.StartTab == BattleTab::DmStart) Controls.DmStartTab->Show();
            if (decision.StartTab == BattleTab::Duel) Controls.DuelTab->ShowStart();
            break;
        case Action::EndSequence:
            // Once for each end: a later update at the same end (a respawn's, the pause's) leaves it as it is.
            if (std::exchange(_sequenceOf, _occasion) == _occasion) break;
            co_await endSequence(input.Mode, _occasion);
            break;
        case Action::ShowPause: Controls.PauseTab->Show(); break;
        case Action::ShowHud: Controls.InGameTab->Show(); break;
        case Action::Status:
            // The status text has no tab of its own, so the current tab is closed and the text in
            // the panel is all that is set.
            CloseCurrent();
            Controls.RoomStateText->SetText(StatusText(roomState, state));
            break;
        default: break;
    }
}

// Shows the result and, if there is one, the level-up, starting an offer along the way. The
// occasion is passed by value, so it still names this end after the waits, while _occasion may
// have moved on.
Routine BattleScreen::endSequence(BattleMode mode, int occasion) {
    std::optional<AdPotentialReward> offers;
    // The reference to offers holds because this routine awaits the request, which keeps its own
    // variables alive until then. If no answer comes, offers stays empty and a default value is
    // used below.
    const auto keep = [&offers](AdPotentialReward potential) { offers = potential; };
    if (RequestOffers) {
        co_await RequestOffers(keep);
    } else if (GameController().Client) {
        co_await GameController().Client->MobileAdRewardRequest(keep);
    }
    const AdPotentialReward potential = offers.value_or(AdPotentialReward{});
    // A round that has taken the player in meanwhile has displays of its own.
    if (!BattleView::Current || !IsEndBeforeThePlayer(occasion)) co_return;
    if (!EndResult) throw Error("BattleScreen: BattleResult not set");
    // A copy, so that a later change of EndResult during the waits does not alter what this
    // sequence shows.
    const tarnwick::BattleResult result = *EndResult;
    // The level-up holds the end's buttons until it closes, however the sequence ends.
    const bool isLevelUp = result.LevelChange > 0;
    if (isLevelUp) DisableDueToPopup = true;
    const ScopeGuard release([this, isLevelUp] {
        if (isLevelUp) DisableDueToPopup = false;
    });

    if (mode == BattleMode::Duel) {
        Controls.DuelTab->BattleResult = result;
        Controls.DuelTab->ShowEnd();
    } else if (mode == BattleMode::Deathmatch) {
        Controls.DmEndTab->BattleResult = result;
        Controls.DmEndTab->Show();
    } else if (BattleModeExtension::IsTeamMode(mode) && mode != BattleMode::Duel) {
        Controls.TeamTab->BattleResult = result;
        Controls.TeamTab->ShowEnd();
    }
    if (result.LevelChange <= 0) {
        // The offer runs as a routine of its own, so the sequence ends without waiting for the
        // answer.
        if (potential.AllowBattleReward) StartAdPopup(AdRewards::R2, potential);
        co_return;
    }
    co_await Seconds{1};
    // Checked again after the wait, since a new round may have begun in that second.
    if (!IsEndBeforeThePlayer(occasion)) co_return;
    Controls.LevelupTab->Show(result.Level, result.LevelMoneyReward, result.LevelCrystalsReward);
    AudioManager::Play(&GameAudioClips::LevelUp);
    if (potential.AllowLevelupReward && IsVideoLoaded()) {
        co_await Seconds{1};
        if (IsEndBeforeThePlayer(occasion)) StartAdPopup(AdRewards::R3, potential);
    }
    // Waits for the level-up to be hidden, by its OK button or by a state update, or to be
    // destroyed. Ending sooner would release DisableDueToPopup while the tab is still open.
    const Handle<Node> levelup = &Controls.LevelupTab.GetNode();
    co_await Until{[levelup] { return !levelup || !levelup->IsActive(); }};
}

// With no battle the end still counts as before the player, as long as the occasion is the same.
// That lets an offer outlast the way back to the lobby.
bool BattleScreen::IsEndBeforeThePlayer(int occasion) const {
    if (occasion != _occasion) return false;
    const auto battle = BattleView::Current;
    return !battle || battle->State == PlayerNetworkState::GotReward;
}

bool BattleScreen::IsVideoLoaded() {
    return VideoLoaded ? VideoLoaded() : GameController().AdVideoLoaded();
}

void BattleScreen::StartAdPopup(AdRewards rewardType, AdPotentialReward potential) {
    // At most one offer starts for each occasion: once _offerOf is 4, a second call at occasion 4
    // returns at once. When no video is loaded the occasion is not marked, so a later call may
    // still succeed.
    if (!IsVideoLoaded() || _offerOf == _occasion) return;
    _offerOf = _occasion;
    GameController().StartRoutine(adPopup(rewardType, potential, _occasion));
}

Routine BattleScreen::adPopup(AdRewards rewardType, AdPotentialReward potential, int occasion) {
    // Clears what an earlier video left. A videoClosed still true would end the wait for this
    // video at once.
    videoClosed = false;
    reward.reset();
    co_await Seconds{4};
    // Over the end display, or over the lobby once it is up. The overlay of a change of scene comes first, and so
    // do the lobby's refresh and whatever the popup shows already: the offer would take its place.
    const auto isFree = [this] {
        const bool isLoading = LoadingController::Instance && LoadingController::Instance->GetNode().IsActive();
        const Handle<LobbyScreen> lobby = ScreenManager->Screens.Lobby.As<LobbyScreen>();
        const Handle<PopupScreen>& popup = ScreenManager->Screens.Popup;
        return !isLoading && !(lobby && !BattleView::Current && lobby->IsBusy()) && !(popup && popup->IsShown);
    };
    // Starts as not free, so the wait and the check a frame later run at least once. If the popup
    // is closed in one frame and filled again in the next, wasFree is false and the loop waits
    // once more.
    for (bool wasFree = false; !wasFree;) {
        co_await Until{[this, occasion, isFree] { return !IsEndBeforeThePlayer(occasion) || isFree(); }};
        // Free still a frame later: the one who waited for the popup to close goes on first, and may show more.
        co_await NextFrame{};
        if (!IsEndBeforeThePlayer(occasion)) co_return;
        wasFree = isFree();
    }

    // Shared, because the callback holds it as well and may outlive this routine when the offer is
    // dropped.
    const auto wantsVideo = std::make_shared<bool>(false);
    const auto answer = [wantsVideo](bool yes) { *wantsVideo = yes; };
    Handle<PopupScreen> popup;
    unsigned filled = 0;
    RoutineHandle asked;
    if (AskForVideo) {
        asked = GameController().StartRoutine(AskForVideo(rewardType, potential, answer));
    } else {
        popup = ScreenManager->Screens.Popup;
        asked = GameController().StartRoutine(
            popup->ShowAdVideoOnBattleEnd(rewardType, potential, Callback<bool>(*popup, answer)));
        // Remembers which filling of the popup is this offer. If the count is 3 here and 4 when
        // the offer is withdrawn, the popup shows something else by then and is left open.
        filled = popup->Fills();
    }
    co_await Until{[&asked, this, occasion] { return asked.IsDone() || !IsEndBeforeThePlayer(occasion); }};
    if (!asked.IsDone()) {
        // A round has taken the player in: the offer goes with the end it was made for, unanswered.
        asked.Stop();
        if (popup && popup->IsShown && popup->Fills() == filled) popup->Close();
        co_return;
    }
    // Without a yes nothing more happens, and the end display stays as it was.
    if (!*wantsVideo) co_return;
    // The end displays go before the video starts and the battle is left, so none of them remains
    // behind it.
    Controls.LevelupTab.SetActive(false);
    Controls.TeamTab.SetActive(false);
    Controls.DmEndTab.SetActive(false);
    Controls.DuelTab.SetActive(false);
    IsShowingAd = true;
    GameController().ShowVideo(rewardType);
    if (const auto battle = BattleView::Current; battle && battle->ExitBattle) battle->ExitBattle();
    // A reward request that fails reports nothing: the lobby must not wait for ever.
    const double since = GetClock().Time();
    // Ends when either video event arrives or when the time limit is reached, whichever comes
    // first. No reward popup follows if no reward has come by then.
    co_await Until{[this, since] { return videoClosed || GetClock().Time() - since >= kVideoWaitSeconds; }};
    if (reward) {
        if (AskForVideo) {
            // The test's popup stands in for the reward popup too.
        } else {
            co_await ScreenManager->Screens.Popup->ShowRewardPopup(*reward);
        }
    }
    // Cleared after the reward popup has been awaited, so the flag covers the video and its reward
    // together.
    IsShowingAd = false;
}

// Holding shows the score tab of the mode, letting go hides it. A missing battle or a player not
// in play is treated like letting go.
void BattleScreen::Peek(bool isHeld) {
    const auto battle = BattleView::Current;
    if (!isHeld || !battle || battle->State != PlayerNetworkState::Entered) {
        StopPeek();
        return;
    }
    const BattleMode mode = battle->ModeInfo.Mode;
    // The deathmatch tab is the default for a mode that is neither a duel nor a team mode.
    Handle<BattleEndScreenTab> tab = Controls.DmEndTab.Get();
    if (mode == BattleMode::Duel) {
        tab = Controls.DuelTab.Get();
    } else if (BattleModeExtension::IsTeamMode(mode)) {
        tab = Controls.TeamTab.Get();
    }
    // A tab that is already the current display needs no peek, and StopPeek must not hide it
    // later, so it is not remembered.
    if (CurrentTab == Handle<Tab>(tab)) return;
    // Remembers one peeked tab at a time: another one still open is stopped first, while a
    // repeated hold on the same tab leaves it up.
    if (_peeking != tab) StopPeek();
    tab->Peek();
    _peeking = tab;
}

void BattleScreen::StopPeek() {
    // A tab that has become the start or end display meanwhile stays.
    const Handle<BattleEndScreenTab> tab = std::exchange(_peeking, {});
    if (tab && CurrentTab != Handle<Tab>(tab)) tab->PeekStop();
}

Routine BattleScreen::ShowKillEvent(std::string name1, bool isOwnTeam1, std::string name2, bool isOwnTeam2,
                                    WeaponType weaponType, bool isSelf) {
    // Pool and row node are held by handles across the wait, so what follows it does not read them
    // through this screen again.
    const Handle<PoolManager> pool = Controls.EventPool.Get();
    BattleKillEventItem& row = pool->PoolInstantiate<BattleKillEventItem>(
        BattleKillEventItemPrefab, Handle<Node>(Controls.EventScrollHolder.GetNode()));
    const Handle<Node> kept = &row.GetNode();
    co_await row.Show(name1, isOwnTeam1, name2, isOwnTeam2, weaponType, isSelf);
    // A line that Clear destroyed is only forgotten.
    if (pool) pool->Disable(kept);
}

// Empties the feed and stops the peeks on all three tabs directly, without asking which of them
// was remembered.
void BattleScreen::Clear() {
    for (Node* row : Controls.EventScrollHolder->Children()) row->Destroy();
    Controls.InGameTab->Clear();
    Controls.DuelTab->Clear();
    Controls.TeamTab->PeekStop();
    Controls.DmEndTab->PeekStop();
    Controls.DuelTab->PeekStop();
    _peeking = {};
    if (isPaused) {
        // Cleared first, so that the update does not decide for the pause menu again.
        isPaused = false;
        UpdateState();
    }
    // Hidden here as well, because UpdateState without a battle closes just the level-up tab and
    // would leave the pause menu open.
    Controls.PauseTab.SetActive(false);
}

}  // namespace tarnwick
