/*
 * Serves a battle from seat to reward. A player takes a seat through Seating, a start marks the
 * round as begun, the report that follows pays the room's members, and each client then polls for
 * its own result. The room is looked up from the caller, and a room id sent along must match it.
 * The reward travels through the stored account: Finish writes it with the round's id, and Result
 * hands it out while that id is still the room's last round.
 */
#include "host/Seating.h"
#include "host/api/Progress.h"

namespace tarnwick::host {
namespace {

/// How long after a round's time its players wait for the report, which never comes if the master dies at the end.
constexpr std::chrono::seconds kTimeToReport{20};

// An empty list means that the mode cannot be played: GetRoom refuses it and CountRooms shows it
// as unavailable.
std::vector<std::string> MapsFor(const GameData& data, BattleMode mode) {
    std::vector<std::string> ids;
    for (const MapInfo& map : data.Maps) {
        if (std::ranges::count(map.AllowedModes, mode)) ids.push_back(map.ID);
    }
    return ids;
}

Seating::Room OwnRoom(const Call& call, std::string_view roomId) {
    auto room = call.Seating.RoomOf(call.PlayerId);
    Require(room && room->Id == roomId, "You are not in this room");
    return std::move(*room);
}

std::string GetRoom(Call& call) {
    const auto mode = std::ranges::find(call.Data.Modes, call.Enum<BattleMode>("mode"), &BattleModeInfo::Mode);
    const std::vector<std::string> maps = MapsFor(call.Data, mode->Mode);
    Require(!maps.empty(), "This mode cannot be played");
    const bool anyMapWillDo = call.Text("mapId").empty();
    const std::string mapId = anyMapWillDo ? call.AnyOf(maps) : call.Data.MapById(call.Text("mapId")).ID;
    // A map picked from the list passes by itself; this is for a map that the client named. The
    // reply below takes the map from the booking, not from this choice.
    Require(std::ranges::count(maps, mapId), "This mode cannot be played on this map");

    const Seating::Booking seat = call.Seating.Take(call.PlayerId, *mode, mapId, anyMapWillDo);
    return nlohmann::json{{"roomId", seat.RoomId}, {"mapId", seat.MapId}, {"ticket", seat.Ticket}}.dump();
}

std::string LeaveRoom(Call& call) {
    call.Seating.Free(call.PlayerId);
    return kDone;
}

std::string CountRooms(Call& call) {
    std::vector<std::string> friendIds;
    for (const Relation& relation : call.Relations.OfPlayer(UserRelationType::Friend, call.PlayerId)) {
        friendIds.push_back(relation.TargetId);
    }
    RoomsState counts = call.Seating.Count(friendIds);
    for (const BattleModeInfo& mode : call.Data.Modes) {
        counts.State[mode.Mode].IsAvailable = !MapsFor(call.Data, mode.Mode).empty();
    }
    return ToJson(counts);
}

std::string Start(Call& call) {
    call.Seating.StartRound(OwnRoom(call, call.Text("roomId")).Id);
    return kDone;
}

/// The room's members that the report names, each once. Other entries are dropped rather than refused: a player may
/// have left a moment ago, and one peer's false record must not cost the others their reward.
std::vector<Performance> Performances(const BattleFinishModel& report, const Seating::Room& room) {
    // Positive when the first team won, so the second team reads it negated. With -1 the first
    // team gets place 2, and the second is the winner in place 1. At 0 nobody is a winner and both
    // teams have place 1.
    const int outcome = BattleFinishModel::VictoryOver(room.Mode.Mode, report.Team1.Scores, report.Team2.Scores,
                                                       report.Team1.VictoryPoints, report.Team2.VictoryPoints);
    std::vector<Performance> performances;
    std::vector<std::string> unpaid = room.Players;
    for (const auto& [team, ownOutcome] : {std::pair(&report.Team1, outcome), std::pair(&report.Team2, -outcome)}) {
        for (const BattleFinishModel::User& user : team->Users) {
            // The erasure counts what it removed. A stranger, or a member named a second time,
            // removes nothing and gets no second reward.
            if (std::erase(unpaid, user.Id)) performances.push_back({user, ownOutcome > 0, ownOutcome < 0 ? 2 : 1});
        }
    }
    if (room.Mode.IsTeamMode()) return performances;

    for (Performance& own : performances) {
        const auto isAhead = [&](const Performance& other) { return other.Reported.Scores > own.Reported.Scores; };
        // Equal scores share a place: 30, 20, 20 and 10 give places 1, 2, 2 and 4. If all scores
        // are zero, everyone is in place 1 but nobody wins.
        own.Place = 1 + static_cast<int>(std::ranges::count_if(performances, isAhead));
        own.IsWinner = own.Place == 1 && own.Reported.Scores > 0;
    }
    return performances;
}

std::string Finish(Call& call) {
    const auto report = Parsed("The report is malformed", [&] { return FromJson<BattleFinishModel>(call.Payload); });
    const Seating::Room room = OwnRoom(call, report.RoomId);
    Require(room.LastRound.AwaitsReport, "The room has no round to report");
    const std::vector<Performance> performances = Performances(report, room);
    Require(!performances.empty(), "The report names no member of the room");

    for (const Performance& performance : performances) {
        Account account = call.Players.Load(performance.Reported.Id);
        account.Result = PayRound(call, account, performance);
        // Ties the stored result to this round, so that Result does not show an earlier round's
        // reward as the new one.
        account.ResultRoundId = room.LastRound.Id;
        call.Players.Save(account);
        if (account.ClanId) AddClanMedals(call, *account.ClanId, account.Id, account.Result.MedalsChange);
    }
    call.Seating.EndRound(room.Id);
    return kDone;
}

std::string Result(Call& call) {
    const Seating::Room room = OwnRoom(call, call.Text("roomId"));
    const Seating::Round& round = room.LastRound;
    // For a mode of 300 seconds this is 320 seconds after the start. Until then a round without
    // its report is answered with a blank result that is not marked ready.
    const DateTime reportIsDue = round.Start + std::chrono::seconds(room.Mode.DurationSeconds) + kTimeToReport;
    if (round.AwaitsReport && call.Now < reportIsDue) return ToJson(BattleResult());

    const Account account = call.LoadPlayer();
    // A player whom the report left out, or whose report never came, gets an empty result that is
    // still marked ready, which ends the wait.
    BattleResult result = account.ResultRoundId == round.Id ? account.Result : BattleResult();
    result.State = BattleResult::ReadyState;
    // The client overwrites its account with these, so they are the present totals even in an empty result.
    result.Money = account.Money1;
    result.Crystals = account.Money2;
    result.Medals = account.Medals;
    result.Exp = account.Exp;
    result.Level = account.Level;
    return ToJson(result);
}

}  // namespace

std::vector<Endpoint> BattleEndpoints() {
    using enum Endpoint::Kinds;
    return {
        {"battle/room_get", Get, GetRoom},       {"battle/room_leave", Get, LeaveRoom},
        {"battle/rooms_state", Get, CountRooms}, {"battle/start", Get, Start},
        {"battle/finish", Post, Finish},         {"battle/result", Get, Result},
    };
}

}  // namespace tarnwick::host
