/// What the room client and the room service say to each other. docs/room-protocol.md describes it for people.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "engine/base/Enum.h"
#include "engine/net/Socket.h"
#include "engine/net/Stream.h"

namespace tarnwick::net {

inline constexpr int kProtocolVersion = 1;
inline constexpr int kMaxRoomMembers = 32;
/// A view's id is its maker's actor number times this, plus a serial number. Lower ids are the fixed views.
inline constexpr int kViewsPerActor = 1000;
/// The highest actor number whose view ids fit an int.
inline constexpr int kLastActor = 2'000'000;
/// Keys and values together, of one room or one member.
inline constexpr std::size_t kMaxPropertyBytes = 32 << 10;
inline constexpr std::size_t kMaxCallBytes = 4 << 10;
inline constexpr std::size_t kMaxStateBytes = 512;
/// The largest packets that each side takes.
inline constexpr std::size_t kMaxPacketToService = 2 * kMaxPropertyBytes;
inline constexpr std::size_t kMaxPacketToClient = (kMaxRoomMembers + 2) * kMaxPropertyBytes;

constexpr bool IsFixedView(int viewId) {
    return viewId > 0 && viewId < kViewsPerActor;
}

/// Merges the changes into the table. False, with nothing changed, when the table would pass its limit.
bool MergeProperties(Properties& table, const Properties& changes);

/// Where one connection stands. The service sees only Connecting, Connected and InRoom.
enum class Phase { Disconnected, Connecting, Connected, Joining, InRoom, Leaving, Disconnecting };

TARNWICK_ENUM(Refusal, NoSeat, RoomFull, OtherGame, BadOptions);

/// Members named Sender or Actor are stamped by the service: what a client puts there counts for nothing.
/// Times are milliseconds.
namespace messages {

struct Hello {
    int Protocol = kProtocolVersion;
    /// Application and version. A room holds players of one game only.
    std::string Game;
    void Serialize(Stream& stream) { stream(Protocol, Game); }
};

struct Welcome {
    std::uint64_t ServiceTime = 0;
    void Serialize(Stream& stream) { stream(ServiceTime); }
};

/// The service sends it back with its own time filled in.
struct Ping {
    std::uint64_t ClientTime = 0;
    std::uint64_t ServiceTime = 0;
    void Serialize(Stream& stream) { stream(ClientTime, ServiceTime); }
};

/// The capacity and the properties count only when the room is new.
struct Join {
    std::string Room;
    std::string Ticket;
    int MaxPlayers = 0;
    Properties RoomProperties;
    void Serialize(Stream& stream) { stream(Room, Ticket, MaxPlayers, RoomProperties); }
};

struct Joined {
    int Actor = 0;
    Properties RoomProperties;
    /// By actor number, the newcomer included.
    std::map<int, Properties> Members;
    /// The fixed views that were asked for, and who has each.
    std::map<int, int> Owners;
    void Serialize(Stream& stream) { stream(Actor, RoomProperties, Members, Owners); }
};

struct JoinRefused {
    Refusal Reason{};
    void Serialize(Stream& stream) { stream(Reason); }
};

/// The service confirms it with the same message.
struct Leave {
    void Serialize(Stream&) {}
};

struct MemberJoined {
    int Actor = 0;
    void Serialize(Stream& stream) { stream(Actor); }
};

struct MemberLeft {
    int Actor = 0;
    void Serialize(Stream& stream) { stream(Actor); }
};

struct SetRoomProperties {
    Properties Changes;
    void Serialize(Stream& stream) { stream(Changes); }
};

struct SetMemberProperties {
    int Sender = 0;
    Properties Changes;
    void Serialize(Stream& stream) { stream(Sender, Changes); }
};

struct TakeView {
    int Sender = 0;
    int View = 0;
    void Serialize(Stream& stream) { stream(Sender, View); }
};

struct Call {
    static constexpr int kToOthers = 0;
    static constexpr int kToMaster = -1;

    int Sender = 0;
    /// An actor number, or one of the two above.
    int Receiver = kToOthers;
    int View = 0;
    std::string Name;
    /// A list of values, which the service does not look into.
    std::string Arguments;
    void Serialize(Stream& stream) { stream(Sender, Receiver, View, Name, Arguments); }
};

struct State {
    int Sender = 0;
    int View = 0;
    /// The shared clock when the sender wrote it.
    std::uint64_t Time = 0;
    std::string Data;
    void Serialize(Stream& stream) { stream(Sender, View, Time, Data); }
};

using Any = std::variant<Hello, Welcome, Ping, Join, Joined, JoinRefused, Leave, MemberJoined, MemberLeft,
                         SetRoomProperties, SetMemberProperties, TakeView, Call, State>;

}  // namespace messages

using Message = messages::Any;

/// A set of phases.
class Phases {
public:
    constexpr Phases(std::initializer_list<Phase> phases) {
        for (const Phase phase : phases) _bits |= 1u << static_cast<int>(phase);
    }
    constexpr bool Has(Phase phase) const { return (_bits >> static_cast<int>(phase) & 1) != 0; }

private:
    unsigned _bits = 0;
};

/// How a message travels, and in which phases each side takes it. In any other phase it is ignored, because the two
/// sides change phase at different moments.
struct MessageRule {
    const char* Name;
    Delivery Travels;
    Phases AtService;
    Phases AtClient;
};

const MessageRule& RuleOf(const Message& message);

/// Gathers the messages for one peer, so that they leave in few packets.
class Outbox {
public:
    /// `message` is what Encode made of a Message.
    void Add(Delivery delivery, std::string_view message);

    struct Packet {
        Delivery Travels;
        std::string Bytes;
    };
    /// Empties the outbox.
    std::vector<Packet> Take() {
        _packets.resize(std::exchange(_count, 0));
        return std::exchange(_packets, {});
    }
    /// What has gathered, until Clear.
    std::span<const Packet> Packets() const { return {_packets.data(), _count}; }
    /// Empties the outbox, and keeps its buffers for the next packets.
    void Clear();

private:
    /// The first `_count` are in use.
    std::vector<Packet> _packets;
    std::size_t _count = 0;
};

}  // namespace tarnwick::net
