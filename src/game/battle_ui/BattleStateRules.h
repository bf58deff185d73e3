/// Which tab of the battle screen a state of the room and the player shows, apart from the widgets.
#pragma once

#include <string>

#include "game/backend/Enums.h"
#include "game/battle/BattleEnums.h"

namespace tarnwick {

/// The battle screen's tabs; the order of its TabsGet after None.
TARNWICK_ENUM(BattleTab, None, InGame, Pause, DmEnd, DmStart, Death, Levelup, Team, Duel);

/// What one update of the battle screen is given and knows.
struct BattleStateInput {
    RoomState Room = RoomState::None;
    PlayerNetworkState State = PlayerNetworkState::None;
    BattleMode Mode = BattleMode::Team;
    bool HasBattle = true;
    bool IsDead = false;
    bool IsPaused = false;
    BattleTab Current = BattleTab::None;
};

/// What the update does, in the order in which it does it.
struct BattleStateDecision {
    TARNWICK_MEMBER_ENUM(Action, Nothing, Lobby, ShowDeath, ShowStart, EndSequence, ShowPause, ShowHud, Status);

    /// Lobby ends the update at once; every other action first hides the level-up tab.
    Action Do = Action::Nothing;
    /// ShowStart: the mode's start tab; None in a mode without one.
    BattleTab StartTab = BattleTab::None;
    bool StatusPanel = false;
    /// The end of a paused battle unpauses first.
    bool Unpause = false;
    /// The HUD is switched on, without becoming the current tab.
    bool HudOn = false;
    /// Not paused: the pause tab goes.
    bool PauseOff = false;
};

BattleStateDecision DecideBattleState(const BattleStateInput& input);

/// "Player state: Joined\nRoom state: StartingRound".
std::string StatusText(RoomState room, PlayerNetworkState state);

}  // namespace tarnwick
