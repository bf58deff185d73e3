#include "fuzz/Fuzzer.h"
#include "host/rooms/RoomRelay.h"
#include "support/OpenSeats.h"

/// Three members and a newcomer. The input is a run of packets: a byte that chooses the peer and what befalls it, a
/// byte for the length, and the packet.
void tarnwick::Fuzz(std::string_view input) {
    constexpr int kPeers = 4, kReconnect = 0x80, kTimePasses = 0x40;
    OpenSeats seats;
    seats.Capacity = kPeers - 1;
    host::RoomRelay relay(seats);
    for (int peer = 0; peer < kPeers; ++peer) {
        relay.Connect(peer);
        relay.Receive(peer, net::Encode<net::Message>(net::messages::Hello{}));
        relay.Receive(peer, net::Encode<net::Message>(net::messages::Join{"r", std::to_string(peer), kPeers}));
    }
    const auto readable = [](int, net::Delivery, std::string_view packet) {
        net::Message message;
        for (auto stream = net::Stream::Reading(packet); !stream.AtEnd();) stream(message);
        return true;
    };

    for (double now = 0; input.size() >= 2;) {
        const auto choice = static_cast<std::uint8_t>(input[0]);
        const std::string_view packet = input.substr(2, static_cast<std::uint8_t>(input[1]));
        input.remove_prefix(2 + packet.size());
        if (choice & kReconnect) relay.Connect(choice % kPeers);
        if (choice & kTimePasses) relay.Advance(now += host::RoomRelay::kIdleLimit / 2);
        relay.Receive(choice % kPeers, packet);
        relay.Deliver(readable, [](int) {});
    }
    for (int peer = 0; peer < kPeers; ++peer) relay.Disconnect(peer);
    Check(relay.RoomCount() == 0, "no room outlasts its members");
}
