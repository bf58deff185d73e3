#include "engine/net/Socket.h"

#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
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

// ENet's buffers are the system's, so that it can hand them to the system as they are.
static_assert(sizeof(ENetBuffer) == sizeof(iovec) && offsetof(ENetBuffer, data) == offsetof(iovec, iov_base) &&
              offsetof(ENetBuffer, dataLength) == offsetof(iovec, iov_len));

/// ENet makes a system call for each datagram that it sends or receives. While one of our calls is inside ENet, the
/// datagrams of its socket gather here instead and move a batch to a system call, both ways. Nothing stays behind
/// in the outgoing batch once our call returns; what was read and not yet taken waits for the next one, in order.
class Batches {
public:
    static constexpr std::size_t kCapacity = 32;

    explicit Batches(int socket) : _socket(socket) {}

    bool IsFor(int socket) const { return socket == _socket; }

    /// Copies the datagram, since ENet reuses its buffers at once. Returns its length, as if it had left.
    int Send(const ENetAddress& address, const ENetBuffer* buffers, std::size_t bufferCount) {
        if (_outgoing.empty()) _outgoing.resize(kCapacity);
        if (_sending == kCapacity) SendAll();
        Datagram& datagram = _outgoing[_sending];
        std::size_t length = 0;
        for (std::size_t index = 0; index < bufferCount; ++index) {
            const ENetBuffer& buffer = buffers[index];
            if (length + buffer.dataLength > datagram.Bytes.size()) return -1;
            std::memcpy(datagram.Bytes.data() + length, buffer.data, buffer.dataLength);
            length += buffer.dataLength;
        }
        datagram.Length = length;
        datagram.Address = {.sin_family = AF_INET, .sin_port = htons(address.port), .sin_addr = {address.host}};
        ++_sending;
        return static_cast<int>(length);
    }

    /// A datagram that the line cannot take now is lost, as a datagram may be.
    void SendAll() {
        std::array<mmsghdr, kCapacity> headers{};
        std::array<iovec, kCapacity> parts{};
        for (std::size_t index = 0; index < _sending; ++index) {
            Datagram& datagram = _outgoing[index];
            parts[index] = {datagram.Bytes.data(), datagram.Length};
            headers[index].msg_hdr = {.msg_name = &datagram.Address,
                                      .msg_namelen = sizeof datagram.Address,
                                      .msg_iov = &parts[index],
                                      .msg_iovlen = 1};
        }
        for (std::size_t sent = 0; sent < _sending;) {
            const int count = sendmmsg(_socket, &headers[sent], _sending - sent, MSG_NOSIGNAL);
            if (count < 0 && errno == EINTR) continue;
            sent += count > 0 ? count : 1;
        }
        _sending = 0;
    }

    /// 0 when nothing is waiting, -1 when the socket fails.
    int Receive(ENetAddress& address, ENetBuffer* buffers, std::size_t bufferCount) {
        while (true) {
            if (_taken == _received && !ReceiveMore()) return _hasFailed ? -1 : 0;
            const Datagram& datagram = _incoming[_taken++];
            if (datagram.IsCut) continue;
            std::size_t length = 0;
            for (std::size_t index = 0; index < bufferCount && length < datagram.Length; ++index) {
                const std::size_t part = std::min(buffers[index].dataLength, datagram.Length - length);
                std::memcpy(buffers[index].data, datagram.Bytes.data() + length, part);
                length += part;
            }
            if (length < datagram.Length) continue;
            address = {datagram.Address.sin_addr.s_addr, ntohs(datagram.Address.sin_port)};
            return static_cast<int>(length);
        }
    }

private:
    struct Datagram {
        std::array<char, ENET_PROTOCOL_MAXIMUM_MTU> Bytes;
        std::size_t Length = 0;
        bool IsCut = false;
        sockaddr_in Address{};
    };

    bool ReceiveMore() {
        if (_incoming.empty()) _incoming.resize(kCapacity);
        std::array<mmsghdr, kCapacity> headers{};
        std::array<iovec, kCapacity> parts{};
        for (std::size_t index = 0; index < kCapacity; ++index) {
            Datagram& datagram = _incoming[index];
            parts[index] = {datagram.Bytes.data(), datagram.Bytes.size()};
            headers[index].msg_hdr = {.msg_name = &datagram.Address,
                                      .msg_namelen = sizeof datagram.Address,
                                      .msg_iov = &parts[index],
                                      .msg_iovlen = 1};
        }
        int count = 0;
        do {
            count = recvmmsg(_socket, headers.data(), kCapacity, MSG_DONTWAIT, nullptr);
        } while (count < 0 && errno == EINTR);
        _taken = _received = 0;
        _hasFailed = count < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
        if (count <= 0) return false;
        for (int index = 0; index < count; ++index) {
            _incoming[index].Length = headers[index].msg_len;
            _incoming[index].IsCut = (headers[index].msg_hdr.msg_flags & MSG_TRUNC) != 0;
        }
        _received = static_cast<std::size_t>(count);
        return true;
    }

    int _socket;
    std::vector<Datagram> _outgoing;
    std::size_t _sending = 0;
    std::vector<Datagram> _incoming;
    std::size_t _received = 0;
    std::size_t _taken = 0;
    bool _hasFailed = false;
};

/// The batches of the socket that this thread is inside ENet for, if any.
thread_local Batches* tBatches = nullptr;

/// Lets ENet's datagrams gather in the batches while it lives, and sends what gathered when it ends.
class Batching {
public:
    explicit Batching(Batches& batches) : _outer(std::exchange(tBatches, &batches)) {}
    ~Batching() {
        tBatches->SendAll();
        tBatches = _outer;
    }
    Batching(const Batching&) = delete;
    Batching& operator=(const Batching&) = delete;

private:
    Batches* _outer;
};

}  // namespace

struct Socket::State {
    /// By peer: the bytes that were sent and have not arrived yet. It outlives the host, whose packets point into it.
    std::vector<std::size_t> Backlog;
    std::unique_ptr<ENetHost, decltype(&enet_host_destroy)> Host{nullptr, enet_host_destroy};
    Packet Received{nullptr, enet_packet_destroy};
    enet_uint32 SilenceLimit = 0;
    std::optional<Batches> Datagrams;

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
    _state->Datagrams.emplace(_state->Host->socket);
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
    const int found = [&] {
        const Batching batching(*_state->Datagrams);
        return enet_host_service(_state->Host.get(), &event, 0);
    }();
    if (found <= 0) return std::nullopt;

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
    {
        const Batching batching(*_state->Datagrams);
        enet_host_flush(_state->Host.get());
    }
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

// ENet's own socket calls, which take the place of the library's: one datagram, one system call, as it does, except
// inside a Batching for that socket.

extern "C" int enet_socket_send(ENetSocket socket, const ENetAddress* address, const ENetBuffer* buffers,
                                std::size_t bufferCount) {
    using tarnwick::net::tBatches;
    if (tBatches && address && tBatches->IsFor(socket)) return tBatches->Send(*address, buffers, bufferCount);
    sockaddr_in to{};
    msghdr header{};
    if (address) {
        to = {.sin_family = AF_INET, .sin_port = htons(address->port), .sin_addr = {address->host}};
        header.msg_name = &to;
        header.msg_namelen = sizeof to;
    }
    header.msg_iov = reinterpret_cast<iovec*>(const_cast<ENetBuffer*>(buffers));
    header.msg_iovlen = bufferCount;
    const auto sent = sendmsg(socket, &header, MSG_NOSIGNAL);
    if (sent < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    return static_cast<int>(sent);
}

extern "C" int enet_socket_receive(ENetSocket socket, ENetAddress* address, ENetBuffer* buffers,
                                   std::size_t bufferCount) {
    using tarnwick::net::tBatches;
    ENetAddress from{};
    if (tBatches && tBatches->IsFor(socket)) {
        const int length = tBatches->Receive(from, buffers, bufferCount);
        if (length > 0 && address) *address = from;
        return length;
    }
    while (true) {
        sockaddr_in sender{};
        msghdr header{};
        header.msg_name = &sender;
        header.msg_namelen = sizeof sender;
        header.msg_iov = reinterpret_cast<iovec*>(buffers);
        header.msg_iovlen = bufferCount;
        const auto received = recvmsg(socket, &header, MSG_NOSIGNAL);
        if (received < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
        // A datagram longer than the buffers is of no protocol of ours.
        if (header.msg_flags & MSG_TRUNC) continue;
        if (address) *address = {sender.sin_addr.s_addr, ntohs(sender.sin_port)};
        return static_cast<int>(received);
    }
}
