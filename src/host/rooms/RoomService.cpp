/*
 * Drives the relay from a UDP socket in ticks on a thread of its own. Each tick sets the relay's
 * clock, feeds it the events that wait in the socket, hands its answers to the socket and flushes
 * them. The socket and the relay are touched by that thread alone once it runs. The header
 * declares the thread last, so it starts after both are built, and its destructor stops and joins
 * it before either is destroyed.
 */
#include "host/rooms/RoomService.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"

using namespace std::chrono;

namespace tarnwick::host {

namespace {

net::Socket::Address ListeningAddress(const std::string& address, std::uint16_t port) {
    // Rooms speak IPv4 only, so the two IPv6 addresses that people listen on stand for their counterparts.
    const auto resolved = net::Socket::Resolve(address == "::"    ? "0.0.0.0"
                                               : address == "::1" ? "127.0.0.1"
                                                                  : address,
                                               port);
    // Thrown while the socket is being initialized, so no thread has started yet.
    if (!resolved) throw Error("The room service cannot listen on {}: it needs an IPv4 address", address);
    return *resolved;
}

}  // namespace

RoomService::RoomService(const std::string& address, std::uint16_t port, RoomSeats& seats, milliseconds silenceLimit)
    : _socket({ListeningAddress(address, port), net::Socket::kMaxPeers, net::kMaxPacketToService, silenceLimit}),
      _relay(seats),
      _thread([this](const std::stop_token& stop) { Run(stop); }) {}

void RoomService::Run(const std::stop_token& stop) {
    // The shared clock starts above 0, which clients take for "no time".
    const auto start = steady_clock::now() - seconds(1);
    while (!stop.stop_requested()) {
        const auto now = steady_clock::now();
        RunGuarded([&] {
            _relay.Advance(duration<double>(now - start).count());
            Receive();
            _relay.Deliver(std::bind_front(&net::Socket::Send, &_socket),
                           std::bind_front(&net::Socket::Drop, &_socket));
            _socket.Flush();
        });
        // Counted from the start of the tick: after 4 ms of work it sleeps 6, and after more than
        // 10 it goes straight on without making up lost ticks.
        std::this_thread::sleep_until(now + kTick);
    }
}

void RoomService::Receive() {
    // A flood must not keep what has gathered from leaving.
    const auto deadline = steady_clock::now() + kTick;
    while (const std::optional<net::Socket::Event> event = _socket.Poll()) {
        switch (event->Kind) {
            case net::Socket::Event::Kinds::Connected: _relay.Connect(event->Peer); break;
            case net::Socket::Event::Kinds::Received: _relay.Receive(event->Peer, event->Packet); break;
            case net::Socket::Event::Kinds::Disconnected: _relay.Disconnect(event->Peer); break;
        }
        // Checked after the event is handled, so even a late tick makes progress. The rest waits
        // for the next tick.
        if (steady_clock::now() > deadline) break;
    }
}

}  // namespace tarnwick::host
