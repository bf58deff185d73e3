#include "game/battle_ui/BattleScreen.h"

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
#include "game/core/PoolManager.h"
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
    if (std::exchange(_listening, true)) return;
    Controls.TopCenterTouchHold->onHold.Add(*this, [this](bool isHeld) { OnPeek(isHeld); });
    GameController().onVideoReward.Add(*this, [this](AdRewards, const Reward& earned) {
        videoClosed = true;
        reward = earned;
    });
    GameController().onVideoClosed.Add(*this, [this] { videoClosed = true; });
}

void BattleScreen::OnDisable() {
    BaseScreen::OnDisable();
    if (isPaused) {
        isPaused = false;
        UpdateState();
    }
}

void BattleScreen::SetIsPaused(bool value) {
    if (value == isPaused) return;
    isPaused = value;
    UpdateState();
}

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
        input.IsDead = battle->HasAvatar && battle->Avatar.IsDead;
    }
    input.IsPaused = isPaused;
    input.Current = CurrentTabKind();
    const BattleStateDecision decision = DecideBattleState(input);
    using Action = BattleStateDecision::Action;
    if (decision.Do == Action::Lobby) {
        if (Controls.TeamTab.GetNode().IsActive()) Controls.TeamTab->UpdateFromLobby();
        if (Controls.DmEndTab.GetNode().IsActive()) Controls.DmEndTab->UpdateFromLobby();
        if (Controls.DuelTab.GetNode().IsActive()) Controls.DuelTab->UpdateFromLobby();
        co_return;
    }
    Controls.LevelupTab.SetActive(false);
    if (!battle) co_return;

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
        case Action::EndSequence: co_await endSequence(input.Mode); break;
        case Action::ShowPause: Controls.PauseTab->Show(); break;
        case Action::ShowHud: Controls.InGameTab->Show(); break;
        case Action::Status:
            CloseCurrent();
            Controls.RoomStateText->SetText(StatusText(roomState, state));
            break;
        default: break;
    }
}

Routine BattleScreen::endSequence(BattleMode mode) {
    std::optional<AdPotentialReward> offers;
    const auto keep = [&offers](AdPotentialReward potential) { offers = potential; };
    if (RequestOffers) {
        co_await RequestOffers(keep);
    } else if (GameController().Client) {
        co_await GameController().Client->MobileAdRewardRequest(keep);
    }
    const AdPotentialReward potential = offers.value_or(AdPotentialReward{});
    if (!EndResult) throw Error("BattleScreen: BattleResult not set");
    const tarnwick::BattleResult result = *EndResult;
    if (result.LevelChange > 0) DisableDueToPopup = true;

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
        if (potential.AllowBattleReward) StartAdPopup(AdRewards::R2, potential);
        co_return;
    }
    co_await Seconds{1};
    Controls.LevelupTab->Show(result.Level, result.LevelMoneyReward, result.LevelCrystalsReward);
    AudioManager::Play(&GameAudioClips::LevelUp);
    if (potential.AllowLevelupReward && IsVideoLoaded()) {
        co_await Seconds{1};
        StartAdPopup(AdRewards::R3, potential);
    }
    const Handle<Node> levelup = &Controls.LevelupTab.GetNode();
    co_await Until{[levelup] { return !levelup || !levelup->IsActive(); }};
    DisableDueToPopup = false;
}

bool BattleScreen::IsVideoLoaded() {
    return VideoLoaded ? VideoLoaded() : GameController().AdVideoLoaded();
}

void BattleScreen::StartAdPopup(AdRewards rewardType, AdPotentialReward potential) {
    if (IsVideoLoaded()) GameController().StartRoutine(adPopup(rewardType, potential));
}

Routine BattleScreen::adPopup(AdRewards rewardType, AdPotentialReward potential) {
    videoClosed = false;
    reward.reset();
    co_await Seconds{4};
    bool wantsVideo = false;
    const auto answer = [&wantsVideo](bool yes) { wantsVideo = yes; };
    if (AskForVideo) {
        co_await AskForVideo(rewardType, potential, answer);
    } else {
        PopupScreen& popup = *ScreenManager->Screens.Popup;
        co_await popup.ShowAdVideoOnBattleEnd(rewardType, potential, Callback<bool>(popup, answer));
    }
    if (!wantsVideo) co_return;
    Controls.LevelupTab.SetActive(false);
    Controls.TeamTab.SetActive(false);
    Controls.DmEndTab.SetActive(false);
    Controls.DuelTab.SetActive(false);
    IsShowingAd = true;
    GameController().ShowVideo(rewardType);
    if (const auto battle = BattleView::Current; battle && battle->ExitBattle) battle->ExitBattle();
    // A reward request that fails reports nothing: the lobby must not wait for ever.
    const double since = GetClock().Time();
    co_await Until{[this, since] { return videoClosed || GetClock().Time() - since >= kVideoWaitSeconds; }};
    if (reward) {
        if (AskForVideo) {
            // The test's popup stands in for the reward popup too.
        } else {
            co_await ScreenManager->Screens.Popup->ShowRewardPopup(*reward);
        }
    }
    IsShowingAd = false;
}

void BattleScreen::OnPeek(bool isHeld) {
    const auto battle = BattleView::Current;
    if (!battle) return;
    const BattleMode mode = battle->ModeInfo.Mode;
    if (mode == BattleMode::Duel) {
        isHeld ? Controls.DuelTab->Peek() : Controls.DuelTab->PeekStop();
    } else if (BattleModeExtension::IsTeamMode(mode)) {
        isHeld ? Controls.TeamTab->Peek() : Controls.TeamTab->PeekStop();
    } else {
        isHeld ? Controls.DmEndTab->Peek() : Controls.DmEndTab->PeekStop();
    }
}

Routine BattleScreen::ShowKillEvent(std::string name1, bool isOwnTeam1, std::string name2, bool isOwnTeam2,
                                    WeaponType weaponType, bool isSelf) {
    const Handle<PoolManager> pool = Controls.EventPool.Get();
    BattleKillEventItem& row = pool->PoolInstantiate<BattleKillEventItem>(
        BattleKillEventItemPrefab, Handle<Node>(Controls.EventScrollHolder.GetNode()));
    const Handle<Node> kept = &row.GetNode();
    co_await row.Show(name1, isOwnTeam1, name2, isOwnTeam2, weaponType, isSelf);
    // A line that Clear destroyed is only forgotten.
    if (pool) pool->Disable(kept);
}

void BattleScreen::Clear() {
    for (Node* row : Controls.EventScrollHolder->Children()) row->Destroy();
    Controls.InGameTab->Clear();
    Controls.DuelTab->Clear();
    Controls.TeamTab->PeekStop();
    Controls.DmEndTab->PeekStop();
    Controls.DuelTab->PeekStop();
    if (isPaused) {
        isPaused = false;
        UpdateState();
    }
    Controls.PauseTab.SetActive(false);
}

}  // namespace tarnwick
