/*
 * Links the battle object with the battle screen in both directions. ConnectBattleScreen fills the
 * battle's seams with handlers that look the screen up and pass a report on, or do nothing when
 * there is no screen. RefreshBattleView fills the shared BattleView::Current, which the HUD
 * widgets read, and hangs the player's commands on it as callbacks. Touch flags travel the other
 * way, from the view to the battle, and go first in a refresh. Two handlers refresh the view
 * before they call the screen, so that it works on current values.
 */
#include "game/battle_ui/BattleViewBridge.h"

#include "engine/net/Room.h"
#include "game/avatar/PlayerController.h"
#include "game/avatar/WeaponState.h"
#include "game/battle/BattleController.h"
#include "game/battle_ui/BattleDeathScreenTab.h"
#include "game/battle_ui/BattleDuelScreenTab.h"
#include "game/battle_ui/BattleIngameScreenTab.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleView.h"
#include "game/core/GameController.h"
#include "game/core/Inventory.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {
namespace {

/// The view that the bridge made, to tell it from one that a test made.
std::weak_ptr<BattleView> bridged;
/// The aim button's state when it was last handed on. The battle's flag also changes without it: a double tap flips
/// it, and a weapon change clears it.
bool handedAiming = false;

BattleViewPlayer PlayerOf(const BattlePlayerModel& model) {
    return {.ActorId = model.ActorId,
            .UserName = model.UserName,
            .TeamId = model.TeamId,
            .Scores = model.Scores,
            .Kills = model.Kills,
            .Deaths = model.Deaths,
            .InBattle = model.InBattle(),
            .SkinAsset = model.Inventory.SkinAsset};
}

/// The root object's battle screen. A later scene's copy of the root gives way to the first, so the screen is looked
/// up at each call.
Handle<BattleScreen> CurrentBattleScreen() {
    // The screen manager may be absent, and then the caller gets a null handle. Each handler below
    // has to test for that before it uses the screen.
    const auto& screens = GameController::Instance().ScreenManager;
    return screens ? screens->Screens.Battle.As<BattleScreen>() : nullptr;
}

}  // namespace

// The handlers capture nothing and find the screen and the battle when they run. A second call
// therefore only sets the same handlers again, and a screen that has been replaced is picked up
// without reconnecting.
void ConnectBattleScreen() {
    BattleSeams& seams = BattleController::Seams;
    seams.UpdateState = [](RoomState room, PlayerNetworkState state) {
        const Handle<BattleScreen> kept = CurrentBattleScreen();
        if (!kept) return;
        // The refresh comes first because widgets read BattleView::Current: in the other order the
        // screen would react to the new state with the old state's players and times.
        RefreshBattleView();
        kept->UpdateState(room, state);
    };
    seams.ShowScreen = [] {
        const Handle<BattleScreen> kept = CurrentBattleScreen();
        // Showing is asked for only when the screen is hidden, so a repeated report does not run
        // Show() on a screen that is already up.
        if (kept && !kept->IsShown) kept->Show();
    };
    seams.ShowResult = [](const BattleResult& result) {
        const Handle<BattleScreen> kept = CurrentBattleScreen();
        // The result is only stored here. This handler does not itself switch the screen to
        // anything.
        if (kept) kept->EndResult = result;
    };
    seams.ShowKillEvent = [](const std::string& name1, bool own1, const std::string& name2, bool own2,
                             WeaponType weapon, bool isSelf) {
        const Handle<BattleScreen> kept = CurrentBattleScreen();
        if (const auto battle = BattleController::Instance; kept && battle) {
            // ShowKillEvent gives back a routine, which does its work over time and needs an
            // object to run on. The battle is that object, so both the screen and the battle must
            // be there.
            battle->StartRoutine(kept->ShowKillEvent(name1, own1, name2, own2, weapon, isSelf));
        }
    };
    seams.ShowBattleActions = [](const std::vector<BattleActions>& actions) {
        const Handle<BattleScreen> kept = CurrentBattleScreen();
        if (kept) kept->Controls.InGameTab->ShowBattleActions(actions);
    };
    seams.ShowHit = [](bool headshot) {
        const Handle<BattleScreen> kept = CurrentBattleScreen();
        if (kept) kept->Controls.InGameTab->OnShot(headshot);
    };
    seams.UpdateWeaponButtons = [] {
        const Handle<BattleScreen> kept = CurrentBattleScreen();
        if (!kept) return;
        // The buttons bind to the weapons the avatar has just been given.
        RefreshBattleView();
        kept->Controls.InGameTab->UpdateWeaponButtons();
    };
    seams.ObjectiveMarkers = []() -> Handle<Node> {
        const Handle<BattleScreen> kept = CurrentBattleScreen();
        // Without a screen the caller gets an empty handle in place of the marker node and has to
        // test for it.
        return kept ? Handle<Node>(kept->Controls.InGameTab->Controls.ObjectiveMarkers.GetNode()) : Handle<Node>();
    };
    seams.DuelSetItems = [] {
        const Handle<BattleScreen> kept = CurrentBattleScreen();
        if (kept) kept->Controls.DuelTab->SetItems();
    };
    seams.Peek = [](bool isHeld) {
        const Handle<BattleScreen> kept = CurrentBattleScreen();
        if (kept) kept->Peek(isHeld);
    };
    seams.OnExitBattle = [] {
        const Handle<BattleScreen> kept = CurrentBattleScreen();
        if (kept) kept->Controls.DeathTab->OnExitBattle();
    };
}

// Works in a fixed order: drop or make the view, take the touch flags from it, then write the
// battle's values, the teams, the avatar and the weapons into it. Lists are emptied and built
// again at each call, so a pointer into them holds only until the next refresh.
void RefreshBattleView() {
    const Handle<BattleController> battle = BattleController::Instance;
    if (!battle) {
        // Current is cleared only if it is still the view made here. With no battle, a view that
        // someone else put there is left alone.
        if (const auto made = bridged.lock(); made && BattleView::Current == made) BattleView::Current.reset();
        return;
    }
    std::shared_ptr<BattleView> view = bridged.lock();
    // A new view is needed when the old one has expired, and also when Current was pointed
    // elsewhere meanwhile. The weak pointer does not keep the view alive: Current does.
    if (!view || BattleView::Current != view) {
        view = std::make_shared<BattleView>();
        bridged = view;
        // A new view starts with its own aim flag, so the remembered state starts over with it. A
        // leftover true would otherwise count as a change on the first refresh and switch off an
        // aim that the battle had set.
        handedAiming = false;
        BattleView::Current = view;
        // The callbacks look up BattleController::Instance at each press and do not capture the
        // battle. A widget that still holds the view after the battle has gone can call them, and
        // nothing happens.
        view->EnterBattle = [] {
            if (BattleController::Instance) BattleController::Instance->EnterBattle();
        };
        view->ExitBattle = [] {
            if (BattleController::Instance) BattleController::Instance->ExitBattle();
        };
        view->ThrowGrenade = [] {
            if (BattleController::Instance) BattleController::Instance->ThrowGrenade();
        };
        view->SetGrabControls = [](bool value) {
            if (BattleController::Instance) BattleController::Instance->SetGrabControls(value);
        };
        view->Shoot = [] {
            // Shoot, LoadWeaponInSlot and UseMedkit go through seams, which may be unset, so the
            // seam is tested and not the battle object.
            if (BattleController::Seams.Shoot) BattleController::Seams.Shoot();
        };
        view->LoadWeaponInSlot = [](ItemSlot slot) {
            if (BattleController::Seams.LoadWeaponInSlot) BattleController::Seams.LoadWeaponInSlot(slot);
        };
        view->StartRoutine = [](Routine routine) {
            // The routine is moved on to the battle, which runs it. Without a battle it is dropped
            // and does not start.
            if (BattleController::Instance) BattleController::Instance->StartRoutine(std::move(routine));
        };
        view->Respawn = [] {
            // The death card's battle button: a dead avatar comes back before its time, once.
            const Handle<BattleController> battle = BattleController::Instance;
            const Handle<PlayerController> avatar = battle ? battle->PlayerController : Handle<PlayerController>();
            // The checks build on one another: an avatar, its model, that it is dead, and that no
            // respawn is under way. The last one keeps a second press from sending another request
            // while IsRespawning is set.
            if (avatar && avatar->Model() && avatar->Model()->IsDead() && !avatar->IsRespawning) {
                avatar->SendOnRespawn();
            }
        };
        view->UseMedkit = [] {
            if (BattleController::Seams.UseMedkit) BattleController::Seams.UseMedkit();
        };
    }
    // The flags that the touch buttons set go to the battle object.
    battle->IsJumping = view->IsJumping;
    // This flag is copied at every refresh, so a value the battle gave itself lasts only until the
    // next one. Aiming, below, is treated differently.
    battle->IsReloading = view->IsReloading;
    // Only a change of the button is handed on. Say the button is up and handedAiming is false: a
    // double tap sets the battle's flag to true, the refresh sees false equal to false, and the
    // aim stays. Copying each time would undo it at once.
    if (view->IsAiming != handedAiming) battle->IsAiming = handedAiming = view->IsAiming;

    // The battle object holds the one switch of the touch controls and the mouse: the round's start turns it on and
    // its end off, whichever tab turned it the other way meanwhile.
    view->GrabControls = !battle->DisableMouseGrab;
    view->Room = battle->GetRoomState();
    view->State = battle->State();
    view->ModeInfo = BattleController::ModeInfo;
    view->TimeLeft = battle->TimeLeft;
    view->PrewarmTimerStart = battle->PrewarmTimerStart;
    view->SpawnedTime = battle->SpawnedTime;
    // Without a local player the view keeps the actor id it had before.
    if (const net::MemberPtr local = battle->LocalPlayer()) view->LocalActorId = local->ActorNumber;
    view->Players.clear();
    // An actor can be listed without a model; it is left out, so Players may be shorter than
    // PlayerModels.
    for (const auto& [actor, model] : battle->PlayerModels) {
        if (model) view->Players.push_back(PlayerOf(*model));
    }
    view->Teams.clear();
    // The team list may be absent, and then the view's list stays empty.
    if (battle->Teams.Teams) {
        for (const BattleTeamModel& team : *battle->Teams.Teams) {
            view->Teams.push_back({.Id = team.Id,
                                   .Left = team.Left,
                                   .SavedKills = team.SavedKills,
                                   .TotalKills = team.TotalKills(),
                                   .TotalDeaths = team.TotalDeaths(),
                                   .TotalScores = team.TotalScores(),
                                   .VictoryPoints = team.VictoryPoints()});
        }
    }
    const BattlePlayerModelPtr& own = battle->PlayerModel;
    // HasAvatar needs both the controller and the model. With no model the refresh ends at the
    // next line and Avatar and Weapons keep their last values, so readers must check HasAvatar
    // before they use them.
    view->HasAvatar = battle->PlayerController && own;
    if (!own) return;
    BattleViewAvatar& avatar = view->Avatar;
    // A maximum of zero has no meaningful ratio: health then reads as full (1), while armour, two
    // lines on, reads as empty (0).
    avatar.HealthRatio = own->MaxHealth > 0 ? own->HealthRatio() : 1;
    avatar.MaxArmor = own->MaxArmor;
    avatar.ArmorRatio = own->MaxArmor > 0 ? own->ArmorRatio() : 0;
    avatar.ArmorDurability = own->ArmorDurability;
    avatar.IsDead = own->IsDead();
    // The avatar's own: on desktop the right button aims it without the touch flag, and a reload runs its time after
    // the touch button is let go.
    const Handle<PlayerController>& steered = battle->PlayerController;
    // With no controller in the scene the battle's own flags stand in for the avatar's.
    avatar.IsAiming = steered ? steered->IsAiming : battle->IsAiming;
    avatar.IsReloading = steered ? steered->IsReloading : battle->IsReloading;
    avatar.KillsIn30Seconds = own->KillsIn30Seconds();
    // The killer, or the player itself for a death by no other hand.
    avatar.Killer = own;
    if (own->IsDead() && battle->PlayerController && battle->PlayerController->LastKiller) {
        // The killer's model may be gone by now; Killer then stays the player itself. It is
        // therefore not null, and the name on the next line can be read without a check.
        if (auto killer = battle->PlayerController->LastKiller->Model()) avatar.Killer = std::move(killer);
    }
    avatar.KillerName = avatar.Killer->UserName;
    if (own->Weapon) {
        avatar.Weapon = own->Weapon->Type;
        avatar.AutoShoot = own->Weapon->AllowAutoShootForMobile();
        avatar.CanAim = own->Weapon->AimingRatio() > 0;
    } else {
        avatar.Weapon.reset();
    }
    if (const Handle<PlayerController>& local = battle->PlayerController) {
        const double now = battle->GetClock().Time();
        const auto grenade = local->Grenade();
        // The slot may hold an item of another class. The cast then gives null, and name and
        // reload time fall back to empty and 0, while the quantity still comes from the slot.
        const auto thrown = grenade ? std::dynamic_pointer_cast<const ItemWeapon>(grenade->Item) : nullptr;
        avatar.GrenadeName = thrown ? thrown->NameLocalized() : "";
        avatar.Grenades = grenade ? grenade->Quantity : 0;
        // The difference is taken in double and narrowed afterwards. Clock times grow through a
        // session, and a float of the full time would lose fractions of a second that the short
        // difference keeps.
        avatar.SinceGrenade = static_cast<float>(now - local->GrenadeThrowTime);
        avatar.GrenadeReload = thrown ? thrown->ReloadTime() : 0;
        const auto medkit = local->Medkit();
        const auto kit = medkit ? std::dynamic_pointer_cast<const ItemConsumable>(medkit->Item) : nullptr;
        avatar.MedkitName = kit ? kit->NameLocalized() : "";
        avatar.Medkits = medkit ? medkit->Quantity : 0;
        avatar.SinceMedkit = static_cast<float>(now - local->MedkitUseTime);
        avatar.MedkitReload = kit ? kit->ReloadTime : 0;
        avatar.IsHealing = local->HealingFX && local->HealingFX->IsActive();
    } else {
        // With no controller there is nobody to heal, so a healing state left from earlier is
        // taken back.
        avatar.IsHealing = false;
    }
    view->Weapons.clear();
    for (const auto& state : own->Weapons) {
        // A slot without a state or an item is skipped, so an index in the view's Weapons need not
        // match one in the avatar's. Look weapons up by Slot.
        if (!state || !state->Item) continue;
        view->Weapons.push_back({.Slot = state->Item->DesignatedQuickSlot(),
                                 .Name = state->Item->NameLocalized(),
                                 .Asset = state->Item->Asset,
                                 .Type = state->Item->Type,
                                 .Count = state->Count,
                                 .Rest = state->Rest,
                                 .IsSelected = state == own->WeaponState});
    }
    // The avatar's own countdown, on the clock that respawns it.
    if (own->IsDead() && battle->PlayerController) {
        // The count can run below zero while the respawn is still awaited: -1 is shown as 0. For a
        // living avatar the field is not touched and keeps its last value.
        avatar.RespawnIn = static_cast<float>(std::max(0, battle->PlayerController->RespawnIn()));
    }
}

}  // namespace tarnwick
