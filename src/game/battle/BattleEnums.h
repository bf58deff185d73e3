#pragma once

#include "engine/base/Enum.h"

namespace tarnwick {

/// The room's round state, which the master decides and publishes as the room property "state".
TARNWICK_ENUM(RoomState, None, PreWarm, PreWarmJoined, NoRoundsYet, RoundActive, StartingRound, PostRound);

/// The local player's state in the battle.
TARNWICK_ENUM(PlayerNetworkState, None, Joining, Joined, Entering, Entered, RoundEndWaiting, RoundEnd, WaitingForReward,
              GotReward);

TARNWICK_ENUM(PlayerGameState, None, Dead);

/// What a player scored for; the numbers are the keys of a record's ScoreActions.
TARNWICK_ENUM(BattleActions, Kill = 1, HeadshotKill, Berserk, ComboKill, MultipleKill, Assist, Revenge, AvengeFriend,
              KillPet, CaptureFlag, DefenderFlag, FlagAssist, CapturePoint, ReCapturePoint, DefenderPoint);

}  // namespace tarnwick
