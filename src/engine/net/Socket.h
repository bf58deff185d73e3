#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::net {

enum class Delivery {
    /// Arrives once and in order, or the connection ends.
    Reliable,
    /// May be lost, but never arrives twice or after a later one.
    Unreliable
};

/// Connections over UDP. Nothing moves but inside Poll and Flush. One thread at a time may use it.
class Socket {
public:
    /// Names a connection until it has ended; then a new one may get the same number.
    using PeerId = int;

    static constexpr int kMaxPeers = 4095;
    /// A peer that answers nothing for this long is gone.
    static constexpr std::chrono::milliseconds kSilenceLimit{10'000};

    struct Address {
        std::uint32_t Host = 0;
        std::uint16_t Port = 0;
    };

    struct Options {
        /// Where to take connections. Port 0 takes any free port; none takes no connections.
        std::optional<Address> Listen;
        int Peers = 1;
        std::size_t MaxPacketBytes = 0;
        std::chrono::milliseconds SilenceLimit = kSilenceLimit;
    };

    struct Event {
        enum class Kinds { Connected, Received, Disconnected };
        Kinds Kind;
        PeerId Peer;
        /// Valid until the next Poll.
        std::string_view Packet;
    };

    /// Looks up an IPv4 address or a host's name. A name may take seconds.
    static std::optional<Address> Resolve(const std::string& host, std::uint16_t port);

    /// Throws an Error when the socket cannot be opened.
    explicit Socket(const Options& options);
    /// Tells every peer, without waiting for an answer.
    ~Socket();

    std::uint16_t Port() const;
    /// Connected or Disconnected follows.
    PeerId Connect(Address address);
    /// False when the peer is gone, or so far behind that nothing more is kept for it.
    bool Send(PeerId peer, Delivery delivery, std::string_view packet);
    /// Ends the connection once all that was sent has arrived. Disconnected follows.
    void Close(PeerId peer);
    /// Ends the connection at once. No event follows.
    void Drop(PeerId peer);

    /// The next event, or none. Never waits.
    std::optional<Event> Poll();
    void Flush();

    /// Bytes of UDP payload so far, modulo 2^32.
    std::uint32_t BytesSent() const;
    std::uint32_t BytesReceived() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace tarnwick::net
