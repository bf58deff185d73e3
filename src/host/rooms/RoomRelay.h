#pragma once

#include <functional>
#include <map>
#include <unordered_map>

#include "engine/net/RoomProtocol.h"
#include "host/rooms/RoomSeats.h"

namespace tarnwick::host {

/// The rules of the room service, without sockets, threads or a clock. It relays and knows nothing of the game.
///
/// Every packet is untrusted. A message that its sender has no right to is ignored. A peer whose packet is malformed,
/// who passes a limit with something that must not be lost, or who stays outside any room for long is expelled.
class RoomRelay {
public:
    using PeerId = net::Socket::PeerId;

    /// Seconds that a connection may last outside a room.
    static constexpr double kIdleLimit = 30;
    /// What one member may send, and for how many seconds it may save up. A message costs its bytes and a fee.
    static constexpr double kBytesPerSecond = 96 << 10;
    static constexpr double kBurstSeconds = 5;
    static constexpr double kMessageFee = 48;

    explicit RoomRelay(RoomSeats& seats) : _seats(seats) {}

    /// `now` is the shared clock, in seconds.
    void Advance(double now);
    void Connect(PeerId id);
    void Receive(PeerId id, std::string_view packet);
    void Disconnect(PeerId id);
    /// Hands over all that has gathered, and the expelled peers. A peer for whom `send` fails is expelled.
    void Deliver(const std::function<bool(PeerId, net::Delivery, std::string_view)>& send,
                 const std::function<void(PeerId)>& drop);

    std::size_t RoomCount() const { return _rooms.size(); }

private:
    struct Peer;

    struct Room {
        std::string Name;
        std::string Game;
        int Capacity = 0;
        int NextActor = 1;
        net::Properties Properties;
        /// By actor number, so the first is the master.
        std::map<int, Peer*> Members;
        /// The actor who took each fixed view.
        std::map<int, int> TakenViews;

        int Master() const { return Members.begin()->first; }
    };

    /// Its room is set exactly while that room lists it.
    struct Peer {
        net::Phase Phase = net::Phase::Connecting;
        bool IsExpelled = false;
        std::string Game;
        double IdleSince = 0;
        double Allowance = kBytesPerSecond * kBurstSeconds;
        net::Outbox Outbox;

        Room* InRoom = nullptr;
        int Actor = 0;
        std::string PlayerId;
        std::string Ticket;
        net::Properties Properties;
    };

    void Take(Peer& peer, net::messages::Hello& message);
    void Take(Peer& peer, net::messages::Ping& message);
    void Take(Peer& peer, net::messages::Join& message);
    void Take(Peer& peer, net::messages::Leave& message);
    void Take(Peer& peer, net::messages::SetRoomProperties& message);
    void Take(Peer& peer, net::messages::SetMemberProperties& message);
    void Take(Peer& peer, net::messages::TakeView& message);
    void Take(Peer& peer, net::messages::Call& message);
    void Take(Peer& peer, net::messages::State& message);

    void ExpelStaleMembers(const net::messages::Join& join, const std::string& playerId);
    std::optional<net::Refusal> Objection(const Peer& peer, const net::messages::Join& join) const;
    void Enter(Peer& peer, Room& room);
    /// `keptTicket` is one that goes on in another connection, so its seat stays.
    void LeaveRoom(Peer& peer, std::string_view keptTicket = {});
    void Expel(Peer& peer);

    static void Send(Peer& peer, const net::Message& message);
    static void Broadcast(const Room& room, const net::Message& message, const Peer* except);

    RoomSeats& _seats;
    double _now = 0;
    std::unordered_map<PeerId, Peer> _peers;
    std::unordered_map<std::string, Room> _rooms;
};

}  // namespace tarnwick::host
