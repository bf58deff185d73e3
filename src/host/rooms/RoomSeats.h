#pragma once

#include <optional>
#include <string>

namespace tarnwick::host {

/// What the room service asks of the backend, which decides who plays where. It asks from its own thread.
class RoomSeats {
public:
    struct Seat {
        std::string PlayerId;
        /// Of the whole room.
        int Capacity = 0;
    };

    /// The ticket's holder has come to the room, or is still there. None unless the ticket stands for a seat there.
    virtual std::optional<Seat> Claim(const std::string& roomId, const std::string& ticket) = 0;
    /// The holder of a claimed ticket has left or fallen silent.
    virtual void Release(const std::string& roomId, const std::string& ticket) = 0;

protected:
    ~RoomSeats() = default;
};

}  // namespace tarnwick::host
