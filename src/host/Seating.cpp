/*
 * Keeps two maps in step under one mutex: rooms with their players, and seats by player. Take
 * books a seat with a ticket, Claim marks it as reached, and Release, Free or Sweep gives it back;
 * a room goes with its last player. The private methods expect the lock to be held, since a
 * std::mutex must not be locked twice by one thread. A change to one map must be matched in the
 * other, because the lookups with at() rely on it.
 */
#include "host/Seating.h"

#include "host/Secrets.h"

namespace tarnwick::host {

Seating::Booking Seating::Take(const std::string& playerId, const BattleModeInfo& mode, const std::string& mapId,
                               bool anyMapWillDo) {
    const std::scoped_lock lock(_mutex);
    // The old seat goes first, so the player is not counted against a room's places. If nobody
    // else sat in the old room, it vanishes here and cannot be chosen below.
    free(playerId);
    Room* best = nullptr;
    for (auto& [id, room] : _rooms) {
        const bool fits = room.Mode.Mode == mode.Mode && (anyMapWillDo || room.MapId == mapId) &&
                          std::ssize(room.Players) < mode.MaxPlayers;
        // Only a strictly fuller room replaces the best so far. With 2, 5 and 5 players and places
        // for 6, the first 5 that the loop meets wins, and the map's order is unspecified.
        if (fits && (!best || room.Players.size() > best->Players.size())) best = &room;
    }
    if (!best) {
        const std::string id = NewSecret();
        best = &(_rooms[id] = {.Id = id, .MapId = mapId, .Mode = mode});
    }
    best->Players.push_back(playerId);
    const Holding& seat = _seats[playerId] = {best->Id, NewSecret(), _clock()};
    return {best->Id, best->MapId, seat.Ticket};
}

void Seating::Free(const std::string& playerId) {
    const std::scoped_lock lock(_mutex);
    free(playerId);
}

void Seating::free(const std::string& playerId) {
    // extract takes the seat out of the map but keeps its RoomId readable for the lines below. A
    // player without a seat is no error.
    const auto seat = _seats.extract(playerId);
    if (!seat) return;
    auto& players = _rooms.at(seat.mapped().RoomId).Players;
    std::erase(players, playerId);
    if (players.empty()) _rooms.erase(seat.mapped().RoomId);
}

void Seating::Sweep() {
    const std::scoped_lock lock(_mutex);
    // A seat taken at 12:00:00 and not claimed is late from 12:00:45 on.
    const DateTime takenBy = _clock() - kTimeToJoin;
    // The late ones are collected first, as free erases from _seats and would invalidate the loop
    // over it.
    std::vector<std::string> late;
    for (const auto& [playerId, seat] : _seats) {
        if (!seat.IsClaimed && seat.Taken <= takenBy) late.push_back(playerId);
    }
    for (const std::string& playerId : late) free(playerId);
}

std::optional<Seating::Room> Seating::RoomOf(const std::string& playerId) const {
    const std::scoped_lock lock(_mutex);
    const auto seat = _seats.find(playerId);
    if (seat == _seats.end()) return std::nullopt;
    return _rooms.at(seat->second.RoomId);
}

RoomsState Seating::Count(const std::vector<std::string>& friendIds) const {
    const std::scoped_lock lock(_mutex);
    RoomsState counts;
    for (const auto& [id, room] : _rooms) {
        RoomsState::ModeState& mode = counts.State[room.Mode.Mode];
        ++mode.RoomsCount;
        mode.PlayersCount += static_cast<int>(room.Players.size());
    }
    for (const std::string& friendId : friendIds) {
        const auto seat = _seats.find(friendId);
        if (seat != _seats.end()) ++counts.State[_rooms.at(seat->second.RoomId).Mode.Mode].FriendsCount;
    }
    return counts;
}

void Seating::StartRound(const std::string& roomId) {
    const std::scoped_lock lock(_mutex);
    const auto room = _rooms.find(roomId);
    // The whole Round is replaced, so the id of the previous round can no longer be found here.
    if (room != _rooms.end()) room->second.LastRound = {.Id = NewSecret(), .Start = _clock(), .AwaitsReport = true};
}

void Seating::EndRound(const std::string& roomId) {
    const std::scoped_lock lock(_mutex);
    const auto room = _rooms.find(roomId);
    // Id and Start stay readable after the end of the round.
    if (room != _rooms.end()) room->second.LastRound.AwaitsReport = false;
}

// Searches the players of this room only, so a ticket is worth nothing together with another
// room's id.
std::optional<std::string> Seating::holderOf(const std::string& roomId, const std::string& ticket) const {
    const auto room = _rooms.find(roomId);
    if (room == _rooms.end()) return std::nullopt;
    for (const std::string& playerId : room->second.Players) {
        if (_seats.at(playerId).Ticket == ticket) return playerId;
    }
    return std::nullopt;
}

std::optional<RoomSeats::Seat> Seating::Claim(const std::string& roomId, const std::string& ticket) {
    const std::scoped_lock lock(_mutex);
    const auto playerId = holderOf(roomId, ticket);
    if (!playerId) return std::nullopt;
    // From now on Sweep leaves the seat alone, and only Take, Free or Release ends it.
    _seats.at(*playerId).IsClaimed = true;
    return Seat{*playerId, _rooms.at(roomId).Mode.MaxPlayers};
}

void Seating::Release(const std::string& roomId, const std::string& ticket) {
    const std::scoped_lock lock(_mutex);
    if (const auto playerId = holderOf(roomId, ticket)) free(*playerId);
}

}  // namespace tarnwick::host
