#pragma once

#include <atomic>

#include "host/rooms/RoomSeats.h"

namespace tarnwick {

/// In place of the backend: every ticket but the empty one is a seat, held by the player of that name.
class OpenSeats final : public host::RoomSeats {
public:
    std::atomic<int> Capacity = 20;
    std::atomic<int> Released = 0;

    std::optional<Seat> Claim(const std::string&, const std::string& ticket) override {
        if (ticket.empty()) return std::nullopt;
        return Seat{ticket, Capacity};
    }
    void Release(const std::string&, const std::string&) override { ++Released; }
};

}  // namespace tarnwick
