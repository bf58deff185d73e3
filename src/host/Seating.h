#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/backend/BattleModes.h"
#include "host/WallClock.h"
#include "host/rooms/RoomSeats.h"

namespace tarnwick::host {

/// Who sits in which room, and how far that room's round is. A player has at most one seat, and a room exists for as
/// long as it has one. It lives in memory alone, like the rooms themselves. Any thread may call it.
class Seating final : public RoomSeats {
public:
    /// How long a seat waits for its player to reach the room service.
    static constexpr std::chrono::seconds kTimeToJoin{45};

    struct Round {
        /// Never used twice; empty before the room's first round.
        std::string Id;
        DateTime Start{};
        bool AwaitsReport = false;
    };

    struct Room {
        std::string Id;
        std::string MapId;
        BattleModeInfo Mode;
        std::vector<std::string> Players;
        Round LastRound;
    };

    struct Booking {
        std::string RoomId;
        std::string MapId;
        /// The secret that lets the player into the room. Each booking has a new one, so that the late end of an old
        /// connection cannot free a newer seat.
        std::string Ticket;
    };

    explicit Seating(WallClock clock) : _clock(std::move(clock)) {}

    /// Moves the player to the fullest room of the mode that has a place, or else to a new room on `mapId`.
    Booking Take(const std::string& playerId, const BattleModeInfo& mode, const std::string& mapId, bool anyMapWillDo);
    void Free(const std::string& playerId);
    /// Frees the seats whose players have not joined in time.
    void Sweep();

    std::optional<Room> RoomOf(const std::string& playerId) const;
    /// An entry for each mode that has a room.
    RoomsState Count(const std::vector<std::string>& friendIds) const;

    void StartRound(const std::string& roomId);
    void EndRound(const std::string& roomId);

    std::optional<Seat> Claim(const std::string& roomId, const std::string& ticket) override;
    void Release(const std::string& roomId, const std::string& ticket) override;

private:
    struct Holding {
        std::string RoomId;
        std::string Ticket;
        DateTime Taken;
        bool IsClaimed = false;
    };

    void free(const std::string& playerId);
    std::optional<std::string> holderOf(const std::string& roomId, const std::string& ticket) const;

    WallClock _clock;
    mutable std::mutex _mutex;
    std::unordered_map<std::string, Room> _rooms;
    std::unordered_map<std::string, Holding> _seats;
};

}  // namespace tarnwick::host
