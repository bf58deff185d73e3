/*
 * Turns the states of room, player and screen into one decision, without touching a widget or
 * keeping anything between calls. The flags and the action are worked out separately: the flags
 * come from the states alone, while the action is the first match in a chain that also looks at
 * the current tab, so that a tab already up is not shown again.
 */
#include "game/battle_ui/BattleStateRules.h"

#include "engine/base/Text.h"
#include "game/backend/BattleModes.h"

namespace tarnwick {

BattleStateDecision DecideBattleState(const BattleStateInput& in) {
    using R = RoomState;
    using P = PlayerNetworkState;
    using Action = BattleStateDecision::Action;
    BattleStateDecision out;
    if (in.Room == R::None && in.State == P::None) {
        out.Do = Action::Lobby;
        return out;
    }
    // Without a battle the defaults stand: no action and all flags off.
    if (!in.HasBattle) return out;

    const bool start =
        (in.Room == R::NoRoundsYet || in.Room == R::RoundActive || in.Room == R::PostRound) && in.State == P::Joined;
    const bool end = in.State == P::GotReward && in.Room == R::PostRound;
    const bool inGame = in.State == P::Entered;
    const bool status = in.State == P::Joining || in.State == P::Entering || in.State == P::WaitingForReward ||
                        in.Room == R::StartingRound ||
                        ((in.State == P::RoundEndWaiting || in.State == P::RoundEnd) &&
                         (in.Room == R::RoundActive || in.Room == R::PostRound));
    bool paused = in.IsPaused;

    out.StatusPanel = status;
    // The pause belongs to the round that gave the reward: it ends with the reward, also when the room has gone on
    // to the next round meanwhile, so that the player's next round starts unpaused.
    if (in.State == P::GotReward && paused) {
        out.Unpause = true;
        // The local copy is cleared too, so PauseOff below is already true in this same decision.
        paused = false;
    }
    out.HudOn = inGame && !in.IsDead;
    out.PauseOff = !paused;

    // The order is the priority: a fresh death goes before all else, and the status comes last.
    // Entered during StartingRound with no tab up gives ShowHud, yet StatusPanel is still set;
    // once the HUD is current, the same states give Status.
    if (in.IsDead && in.Current != BattleTab::Death) {
        out.Do = Action::ShowDeath;
    } else if (start) {
        BattleTab tab = BattleTab::None;
        if (in.Mode == BattleMode::Duel) {
            tab = BattleTab::Duel;
        } else if (in.Mode == BattleMode::Deathmatch) {
            tab = BattleTab::DmStart;
        } else if (BattleModeExtension::IsTeamMode(in.Mode)) {
            tab = BattleTab::Team;
        }
        if (tab != BattleTab::None && tab != in.Current) {
            out.Do = Action::ShowStart;
            out.StartTab = tab;
        }
    } else if (end) {
        out.Do = Action::EndSequence;
    } else if (inGame && paused && in.Current != BattleTab::Pause) {
        out.Do = Action::ShowPause;
    } else if (inGame && !paused && in.Current != BattleTab::InGame) {
        out.Do = Action::ShowHud;
    } else if (status) {
        out.Do = Action::Status;
    }
    return out;
}

std::string StatusText(RoomState room, PlayerNetworkState state) {
    return "Player state: " + EnumName(state) + "\nRoom state: " + EnumName(room);
}

}  // namespace tarnwick
