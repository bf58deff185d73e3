#include "engine/net/Socket.h"

#include <enet/enet.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/Error.h"

namespace tarnwick::net {

namespace {

/// Each delivery has a channel of its own, so that the stream never waits for a lost call.
constexpr std::size_t kChannels = 2;
constexpr std::size_t kMaxBacklogBytes = 4 << 20;
constexpr int kListenerBufferBytes = 4 << 20;

using Packet = std::unique_ptr<ENetPacket, decltype(&enet_packet_destroy)>;

void StartLibrary() {
    static const bool isStarted = enet_initialize() == 0;
    if (!isStarted) throw Error("The network is not available");
}

/// ENet doubles the wait before each resend without bound. On a lossy line a few losses in a row would then hold
/// up every later call for many seconds.
void LimitBackOff(ENetPeer& peer) {
    constexpr enet_uint32 kShortestLimit = 250;  // Milliseconds.
    const enet_uint32 limit = std::max(kShortestLimit, peer.roundTripTime + 4 * peer.roundTripTimeVariance);
    ENetList* waiting = &peer.sentReliableCommands;
    for (auto* node = enet_list_begin(waiting); node != enet_list_end(waiting); node = enet_list_next(node)) {
        auto& command = *reinterpret_cast<ENetOutgoingCommand*>(node);
        command.roundTripTimeout = std::min(command.roundTripTimeout, limit);
        const enet_uint32 due = command.sentTime + command.roundTripTimeout;
        if (static_cast<std::int32_t>(due - peer.nextTimeout) < 0) peer.nextTimeout = due;
    }
}

}  // namespace

struct Socket::State {
    /// By peer: the bytes that were sent and have not arrived yet. It outlives the host, whose packets point into it.
    std::vector<std::size_t> Backlog;
    std::unique_ptr<ENetHost, decltype(&enet_host_destroy)> Host{nullptr, enet_host_destroy};
    Packet Received{nullptr, enet_packet_destroy};
    enet_uint32 SilenceLimit = 0;

    ENetPeer* Peer(PeerId id) const { return &Host->peers[id]; }
    PeerId IdOf(const ENetPeer* peer) const { return static_cast<PeerId>(peer - Host->peers); }
    void SetTimeout(ENetPeer* peer) const { enet_peer_timeout(peer, 0, SilenceLimit, SilenceLimit); }
};

std::optional<Socket::Address> Socket::Resolve(const std::string& host, std::uint16_t port) {
    StartLibrary();
    ENetAddress address{};
    if (enet_address_set_host(&address, host.c_str()) != 0) return std::nullopt;
    return Address{address.host, port};
}

Socket::Socket(const Options& options) : _state(std::make_unique<State>()) {
    StartLibrary();
    const Address local = options.Listen.value_or(Address{});
    const ENetAddress address{local.Host, local.Port};
    _state->Backlog.resize(options.Peers);
    _state->SilenceLimit = static_cast<enet_uint32>(options.SilenceLimit.count());
    _state->Host.reset(enet_host_create(options.Listen ? &address : nullptr, options.Peers, kChannels, 0, 0));
    if (!_state->Host) throw Error("Cannot open UDP port {}: {}", local.Port, std::strerror(errno));
    _state->Host->maximumWaitingData = 4 * options.MaxPacketBytes;
    _state->Host->maximumPacketSize = options.MaxPacketBytes;
    if (options.Listen) {
        enet_socket_set_option(_state->Host->socket, ENET_SOCKOPT_RCVBUF, kListenerBufferBytes);
        enet_socket_set_option(_state->Host->socket, ENET_SOCKOPT_SNDBUF, kListenerBufferBytes);
    }
}

Socket::~Socket() {
    for (PeerId peer = 0; peer < std::ssize(_state->Backlog); ++peer) Drop(peer);
}

std::uint16_t Socket::Port() const {
    return _state->Host->address.port;
}

Socket::PeerId Socket::Connect(Address address) {
    const ENetAddress remote{address.Host, address.Port};
    ENetPeer* peer = enet_host_connect(_state->Host.get(), &remote, kChannels, 0);
    if (!peer) throw Error("The socket has no room for another connection");
    _state->SetTimeout(peer);
    return _state->IdOf(peer);
}

bool Socket::Send(PeerId peer, Delivery delivery, std::string_view bytes) {
    std::size_t& backlog = _state->Backlog[peer];
    if (backlog > kMaxBacklogBytes) return false;
    const enet_uint32 flags = delivery == Delivery::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    Packet packet(enet_packet_create(bytes.data(), bytes.size(), flags), enet_packet_destroy);
    if (!packet) return false;
    backlog += bytes.size();
    packet->userData = &backlog;
    packet->freeCallback = [](ENetPacket* sent) { *static_cast<std::size_t*>(sent->userData) -= sent->dataLength; };

    // ENet has one size limit for both directions, and ours is about what arrives.
    const std::size_t limit = std::exchange(_state->Host->maximumPacketSize, ENET_HOST_DEFAULT_MAXIMUM_PACKET_SIZE);
    const bool isQueued = enet_peer_send(_state->Peer(peer), static_cast<enet_uint8>(delivery), packet.get()) == 0;
    _state->Host->maximumPacketSize = limit;
    if (isQueued) std::ignore = packet.release();
    return isQueued;
}

void Socket::Close(PeerId peer) {
    enet_peer_disconnect_later(_state->Peer(peer), 0);
}

void Socket::Drop(PeerId peer) {
    enet_peer_disconnect_now(_state->Peer(peer), 0);
}

std::optional<Socket::Event> Socket::Poll() {
    constexpr enet_uint32 kThrottleInterval = 5000, kThrottleUp = 2, kThrottleDown = 0;
    _state->Received.reset();
    ENetEvent event{};
    if (enet_host_service(_state->Host.get(), &event, 0) <= 0) return std::nullopt;

    const PeerId peer = _state->IdOf(event.peer);
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            _state->SetTimeout(event.peer);
            // By default ENet answers jitter by dropping unreliable packets itself.
            enet_peer_throttle_configure(event.peer, kThrottleInterval, kThrottleUp, kThrottleDown);
            return Event{Event::Kinds::Connected, peer};
        case ENET_EVENT_TYPE_RECEIVE:
            _state->Received.reset(event.packet);
            return Event{
                Event::Kinds::Received, peer, {reinterpret_cast<char*>(event.packet->data), event.packet->dataLength}};
        default: return Event{Event::Kinds::Disconnected, peer};
    }
}

void Socket::Flush() {
    enet_host_flush(_state->Host.get());
    for (PeerId id = 0; id < std::ssize(_state->Backlog); ++id)
        if (_state->Peer(id)->state != ENET_PEER_STATE_DISCONNECTED) LimitBackOff(*_state->Peer(id));
}

std::uint32_t Socket::BytesSent() const {
    return _state->Host->totalSentData;
}

std::uint32_t Socket::BytesReceived() const {
    return _state->Host->totalReceivedData;
}

}  // namespace tarnwick::net
