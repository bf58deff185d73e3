#include "engine/base/Log.h"
#include "engine/base/ScopeGuard.h"
#include "engine/room/NetworkView.h"
#include "engine/room/RoomNetwork.h"
#include "game/battle/BattleController.h"
#include "game/core/Config.h"
#include "game/core/Consts.h"
#include "game/core/EventNames.h"
#include "game/core/GameController.h"
#include "game/core/LoadingController.h"

namespace tarnwick {

TARNWICK_REMOTE_CALL(BattleController, EndRoundRpc, Master);
TARNWICK_REMOTE_CALL(BattleController, debugEndRoundAll, Anyone);
TARNWICK_REMOTE_CALL(BattleController, debugEndRound, Anyone);

bool BattleController::CheckRoundEnd() {
    UpdateTimeLeft();
    bool isOver = false;
    if (_roomState == RoomState::RoundActive && _state != PlayerNetworkState::RoundEndWaiting &&
        _state != PlayerNetworkState::RoundEnd) {
        isOver = TimeLeft <= 0;
        if (ModeInfo.Mode == BattleMode::CapturePoint && Teams.Teams) {
            for (const BattleTeamModel& team : *Teams.Teams) {
                isOver = isOver || team.VictoryPoints() > Consts::CapturePointVictoryPoints();
            }
        }
    }
    // A player still in play when the master's "state" says the round is over ends it like the others.
    if (_roomState == RoomState::PostRound && _state == PlayerNetworkState::Entered) isOver = true;
    if (!isOver) return false;
    if (_state > PlayerNetworkState::Entered) return true;
    // A round ends once: a client whose copy of "state" still says RoundActive after its reward does not end the
    // same round again.
    if (_roomState == RoomState::RoundActive && _endedRoundStart == RoomStart()) return false;
    _endedRoundStart = RoomStart();
    SetState(PlayerNetworkState::RoundEndWaiting);
    if (_closedRoundStart == _endedRoundStart) {
        // The master's close came a moment before this client's own end: there is nothing to wait for, nor to close.
        EndRound();
    } else if (IsMaster()) {
        if (!_isClosingRound) StartRoutine(sendEndRoundAsync());
    } else {
        StartRoutine(endRoundWait());
    }
    return true;
}

Routine BattleController::sendEndRoundAsync() {
    if (_isClosingRound) co_return;
    _isClosingRound = true;
    const ScopeGuard closed([this] { _isClosingRound = false; });
    SetRoomState(RoomState::PostRound);
    SetRoomEnd(GetWorld().Get<net::RoomNetwork>().Time());
    co_await battleFinishOperation();
    _closedRoundStart = RoomStart();
    _networkView->Call("EndRoundRpc", net::Target::All);
}

Routine BattleController::endRoundWait() {
    co_await Seconds{kEndRoundWait};
    EndRound();
}

void BattleController::EndRoundRpc(const net::MemberPtr&) {
    // Only the master sends it: the round is closed for the room, whoever is master next.
    _closedRoundStart = RoomStart();
    EndRound();
}

void BattleController::EndRound() {
    const std::scoped_lock lock(_endRoundLock);
    if (_state != PlayerNetworkState::RoundEndWaiting || _isEnding) return;
    SetState(PlayerNetworkState::RoundEnd);
    _playerNetworkInfoList.clear();
    _isRoundOver = true;
    StartRoutine(endRound());
}

Routine BattleController::endRound() {
    _isEnding = true;
    const ScopeGuard ended([this] { _isEnding = false; });
    SetState(PlayerNetworkState::WaitingForReward);
    co_await battleEndOperation();
    // The reward's reaction asks whether a new round runs: it must see the room as it is, not as the last poll saw it.
    ReadRoomState();
    SetState(PlayerNetworkState::GotReward);
}

Routine BattleController::battleEndOperation() {
    const auto client = GameController::Instance().Client;
    while (client) {
        std::optional<BattleResult> result;
        co_await client->BattleResult(RoomId, [&result](BattleResult received) { result = std::move(received); });
        if (result && result->State == BattleResult::ReadyState) {
            LastResult = result;
            if (Seams.ShowResult) Seams.ShowResult(*result);
            Character& character = *GameController::Instance().Character;
            const int oldLevel = character.Level;
            character.Money = result->Money;
            character.Crystalls = result->Crystals;
            character.Experience = result->Exp;
            character.Level = result->Level;
            // A round that the report did not name (one sat out, or one whose report never came) has no place in
            // it, and the backend counts no battle for it.
            if (result->TeamPosition > 0) ++character.TotalBattles;
            character.Medals = result->Medals;
            if (character.Level > oldLevel) {
                if (character.Level == 2) GameController::SendEvent(EventNames::Level2);
                if (character.Level == 5) GameController::SendEvent(EventNames::Level5);
            }
            GameController::SendEvent(EventNames::BattleEnded);
            co_return;
        }
        co_await Seconds{kPollInterval};
    }
}

namespace {

BattleFinishModel::User UserOf(const BattlePlayerModel& record) {
    return {.Id = record.UserId, .Scores = record.Scores, .Stats = record.BattleStats};
}

}  // namespace

Routine BattleController::battleFinishOperation() {
    BattleFinishModel report;
    report.RoomId = RoomId;
    if (ModeInfo.IsTeamMode() && Teams.Teams && Teams.Teams->size() == 2) {
        const auto fill = [](BattleFinishModel::Team& side, const BattleTeamModel& team) {
            side.Scores = team.TotalScores();
            side.VictoryPoints = team.VictoryPoints();
            for (const auto& record : team.RoundModels()) side.Users.push_back(UserOf(*record));
        };
        fill(report.Team1, (*Teams.Teams)[0]);
        fill(report.Team2, (*Teams.Teams)[1]);
    } else {
        for (const auto& [actor, record] : PlayerModels) {
            if (record && IsInRound(actor)) report.Team1.Users.push_back(UserOf(*record));
        }
    }
    const auto client = GameController::Instance().Client;
    if (!client) co_return;
    // The round closes whatever the reply, even when none comes.
    const RoutineHandle request = StartRoutine(client->BattleFinish(std::move(report)));
    co_await Until{[request] { return request.IsDone(); }};
}

void BattleController::ExitBattle() {
    GameController& game = GameController::Instance();
    if (game.Client) game.StartRoutine(game.Client->RoomLeave());
    LoadingController::StartLoading();
    if (Seams.OnExitBattle) Seams.OnExitBattle();
    GetWorld().LoadScene("lobby");
}

void BattleController::_debugRequestRoundEnd() {
    _networkView->Call("debugEndRoundAll", net::Target::All);
    _networkView->Call("debugEndRound", net::Target::Master);
}

void BattleController::debugEndRoundAll(const net::MemberPtr& sender) {
    if (!Config::IsDebug()) {
        Log::Warning("debugEndRoundAll from {} is dropped outside the debug configuration", sender->ActorNumber);
        return;
    }
    SetState(PlayerNetworkState::RoundEndWaiting);
}

void BattleController::debugEndRound(const net::MemberPtr& sender) {
    if (!Config::IsDebug()) {
        Log::Warning("debugEndRound from {} is dropped outside the debug configuration", sender->ActorNumber);
        return;
    }
    if (IsMaster()) StartRoutine(sendEndRoundAsync());
}

}  // namespace tarnwick
