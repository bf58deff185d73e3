/*
 * Moves the player's own state and the room's state through a round and applies what each change
 * brings. SetState and SetRoomState both end in _UpdateBattleState, which raises events, sets the
 * prewarm timer, opens or closes the room and clears avatars. The master drives the room state and
 * publishes it as a property; updateStates polls it on the other clients and feeds it through the
 * same setter. A round takes two start requests: one opens the prewarm, the next runs the round.
 */
#include "engine/base/Log.h"
#include "engine/room/NetworkView.h"
#include "engine/room/RoomNetwork.h"
#include "game/avatar/BasePlayerController.h"
#include "game/battle/BattleController.h"
#include "game/battle/RealtimeClient.h"
#include "game/core/EventNames.h"
#include "game/core/GameController.h"

namespace tarnwick {

TARNWICK_REMOTE_CALL(BattleController, StartBattleAndEnterRpc, Anyone);

void BattleController::SetState(PlayerNetworkState value) {
    if (value == _state) return;
    // Stored before the update because _UpdateBattleState reads _state and may call SetState
    // again, as when GotReward turns into Joined.
    _state = value;
    _UpdateBattleState();
}

void BattleController::SetRoomState(RoomState value) {
    if (value == _roomState) return;
    _roomState = value;
    _UpdateBattleState();
    if (IsMaster()) NetworkPropSet("state", static_cast<int>(value));
}

void BattleController::SetRoomOpened(bool value) {
    if (IsMaster()) NetworkPropSet("op", value ? 0 : 1);
}

void BattleController::_UpdateBattleState() {
    if (Seams.UpdateState) Seams.UpdateState(_roomState, _state);
    if (_state == PlayerNetworkState::Entered && _roomState == RoomState::RoundActive) {
        GameController::SendEvent(EventNames::BattleStarted);
    }
    // This is worked out again on each change of either state, so the timer holds a time only
    // while GotReward meets PreWarm. Another pair puts it back to 0, which OnUpdate takes as no
    // countdown.
    PrewarmTimerStart =
        _state == PlayerNetworkState::GotReward && _roomState == RoomState::PreWarm ? GetWorld().GetClock().Time() : 0;
    if (_roomState == RoomState::RoundActive) SetRoomOpened(true);
    if (_roomState == RoomState::PostRound) SetRoomOpened(false);
    switch (_state) {
        case PlayerNetworkState::Entered: SetGrabControls(true); break;
        case PlayerNetworkState::RoundEndWaiting:
        case PlayerNetworkState::WaitingForReward: CleanUp(); break;
        case PlayerNetworkState::GotReward:
            JoinARunningRound();
            CleanUp();
            break;
        default: break;
    }
}

void BattleController::JoinARunningRound() {
    if (_state != PlayerNetworkState::GotReward || _roomState != RoomState::RoundActive) return;
    // A client that has its reward may still read RoundActive for the round it just ended. With an
    // ended start of 120, a room start of 120 keeps it waiting, while 300 marks a new round and
    // lets it join.
    if (_endedRoundStart && *_endedRoundStart == RoomStart()) return;
    SetState(PlayerNetworkState::Joined);
}

void BattleController::CleanUp() {
    for (const auto& [actor, node] : _avatarNodes) {
        if (node) node->Destroy();
    }
    _avatarNodes.clear();
    for (const auto& [actor, avatar] : PlayerControllers) {
        if (avatar) avatar->GetNode().Destroy();
    }
    PlayerControllers.clear();
    PlayerController = nullptr;
    SetGrabControls(false);
    ResetMap();
}

void BattleController::ReadRoomState() {
    if (IsMaster() || !GetWorld().Get<net::RoomNetwork>().IsConnectedAndReady()) return;
    try {
        const int published = NetworkPropGet<int>("state");
        if (TableOf(RoomState{}).IsDefined(published)) {
            SetRoomState(static_cast<RoomState>(published));
            // The next round may run before this copy has seen the round between: only its start tells.
            JoinARunningRound();
        } else {
            Log::Warning("The room state {} is unknown", published);
        }
    } catch (const std::exception& error) {
        Log::Warning("The room state does not read: {}", error.what());
    }
}

Routine BattleController::updateStates() {
    net::RoomNetwork& network = GetWorld().Get<net::RoomNetwork>();
    while (true) {
        if (!IsMaster() && network.IsConnectedAndReady()) {
            ReadRoomState();
            if (auto published = TeamProp()) Teams = std::move(*published);
        }
        if (PlayerModel) {
            PlayerModel->SetInBattle(_state == PlayerNetworkState::Entered);
            if (const net::MemberPtr local = LocalPlayer())
                BattleExtensions::BattlePlayerModelSet(*local, *PlayerModel);
        }
        co_await Seconds{kPollInterval};
    }
}

void BattleController::StartBattleAndEnterRpc(const net::MemberPtr&) {
    if (IsMaster()) StartRoutine(startBattleAndEnterAsync());
}

Routine BattleController::startBattleAndEnterAsync() {
    switch (_roomState) {
        case RoomState::PreWarm:
        case RoomState::PreWarmJoined: {
            ResetMap();
            for (const PlayerNetworkInfo& info : _playerNetworkInfoList) {
                _networkView->Call("ReSpawnPlayerIfEnteredRPC", net::Target::All, info.ViewId, info.SkinAssetName,
                                   info.Name, info.Player->ActorNumber);
            }
            // Leaving the prewarm before the wait makes a second start request fall to the default
            // case, so the same round is not started twice.
            SetRoomState(RoomState::StartingRound);
            co_await battleStartOperation();
            // The start time is written before RoundActive, since UpdateTimeLeft and
            // JoinARunningRound both rely on it once the round is active.
            SetRoomStart(GetWorld().Get<net::RoomNetwork>().Time());
            SetRoomState(RoomState::RoundActive);
            Teams.Reset();
            SetTeamProp(Teams);
            break;
        }
        case RoomState::NoRoundsYet:
        case RoomState::PostRound:
            SetRoomState(RoomState::PreWarm);
            Teams.Reset();
            SetTeamProp(Teams);
            break;
        default: break;
    }
}

Routine BattleController::battleStartOperation() {
    // The round starts whatever the reply, even when none comes.
    const auto client = GameController::Instance().Client;
    if (!client) co_return;
    const RoutineHandle request = StartRoutine(client->BattleStart(RoomId));
    co_await Until{[request] { return request.IsDone(); }};
}

void BattleController::UpdateTimeLeft() {
    if (_roomState == RoomState::RoundActive && _state != PlayerNetworkState::RoundEndWaiting &&
        _state != PlayerNetworkState::RoundEnd) {
        const double elapsed = std::trunc(GetWorld().Get<net::RoomNetwork>().Time() - RoomStart());
        // Only whole seconds count: with a length of 300, 12.7 seconds gone are taken as 12 and
        // leave 288.
        TimeLeft = static_cast<float>(RoundLenght - elapsed);
    } else {
        // The -1 does not end a round, because CheckRoundEnd tests TimeLeft only under the same
        // condition as above.
        TimeLeft = -1;
    }
}

}  // namespace tarnwick
