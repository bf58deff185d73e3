#pragma once

#include <chrono>
#include <thread>

#include "engine/net/Socket.h"
#include "host/rooms/RoomRelay.h"

namespace tarnwick::host {

/// The room service: a relay behind a UDP socket, on one thread of its own from construction to destruction.
class RoomService {
public:
    /// Everything that arrives within one tick leaves together, in one datagram per player.
    static constexpr std::chrono::milliseconds kTick{10};

    /// Port 0 takes any free port. Throws an Error when it cannot listen. `seats` must outlive the service.
    RoomService(const std::string& address, std::uint16_t port, RoomSeats& seats,
                std::chrono::milliseconds silenceLimit = net::Socket::kSilenceLimit);

    std::uint16_t Port() const { return _socket.Port(); }

private:
    void Run(const std::stop_token& stop);
    void Receive();

    net::Socket _socket;
    RoomRelay _relay;
    std::jthread _thread;
};

}  // namespace tarnwick::host
