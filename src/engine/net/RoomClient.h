#pragma once

#include <future>
#include <memory>

#include "engine/base/Event.h"
#include "engine/net/Room.h"
#include "engine/net/RoomProtocol.h"
#include "engine/net/SharedClock.h"

namespace tarnwick::net {

struct ConnectSettings {
    std::string Host = "127.0.0.1";
    std::uint16_t Port = 0;
    /// Only clients that agree on both share a room.
    std::string AppId;
    std::string GameVersion;
    std::chrono::milliseconds SilenceLimit = Socket::kSilenceLimit;
};

struct RoomOptions {
    int MaxPlayers = 0;
    Properties CustomProperties;
    /// Proves the seat that the backend gave the player.
    std::string Ticket;
};

/// Who gets a remote call: a group, or the member with an actor number.
struct Target {
    enum Groups { All, Others, Master, One };

    Target(Groups group) : Group(group) {}
    Target(const Member& member) : Target(Actor(member.ActorNumber)) {}
    static Target Actor(int actorNumber) {
        Target target(One);
        target.ActorNumber = actorNumber;
        return target;
    }

    Groups Group;
    int ActorNumber = 0;
};

/// One connection to the room service, and this client's copy of the room that it is in.
///
/// Nothing blocks. Events are raised inside Receive, apart from a call to oneself, and a listener may use every
/// operation. Each wait ends: a connection that fails or falls silent raises OnDisconnected. Rooms are never listed;
/// only their names lead to them. One sender's properties and calls arrive reliably and in order.
class RoomClient {
public:
    RoomClient();
    ~RoomClient();

    /// Once a frame, before anything reads the room: takes what has arrived. `now` is a steady clock in seconds.
    void Receive(double now = SteadySeconds());
    /// Once a frame, after everything has written: sends what has gathered.
    void Flush();

    /// Does nothing unless disconnected.
    void Connect(const ConnectSettings& settings);
    /// What was sent before still arrives. OnLeftRoom, when in a room, and OnDisconnected follow.
    void Disconnect();
    /// OnJoinedRoom or OnJoinFailed follows. False, and nothing follows, unless connected and outside a room.
    bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options);
    /// OnLeftRoom follows. False, and nothing follows, outside a room.
    bool LeaveRoom();

    Phase GetPhase() const { return _phase; }
    bool IsConnectedAndReady() const { return _phase == Phase::Connected || _phase == Phase::InRoom; }
    /// Null outside a room. Do not keep the pointer past the present frame.
    const Room* CurrentRoom() const { return _phase == Phase::InRoom ? &_room : nullptr; }
    /// Never null. Its actor number is 0 before the first room, and stays as it was after leaving one.
    const MemberPtr& LocalMember() const { return _local; }
    /// The longest-standing member is the master; when it leaves, the next one is before OnMemberLeft is raised.
    bool IsMaster() const { return CurrentRoom() && _room.MasterActor() == _local->ActorNumber; }
    /// Seconds on the clock that all members share, as of the last Receive.
    double Time() const { return _clock.Time(); }

    /// Only the master may; false for anyone else. The own copy changes at once. Throws past kMaxPropertyBytes.
    bool SetRoomProperties(const Properties& changes);
    /// The local member's; false outside a room. OnMemberPropertiesChanged follows here too.
    bool SetMemberProperties(const Properties& changes);
    /// Takes over a fixed view, at once here. When several ask, everyone ends up with the service's last.
    void TakeView(int viewId);
    /// Raises OnCall inside this call when the local member is among the receivers. Throws past kMaxCallBytes.
    void Call(int viewId, std::string_view name, Target target, const std::vector<Value>& arguments);
    /// Unreliable, to all others. Throws past kMaxStateBytes.
    void SendState(int viewId, std::string data);

    Event<> OnConnected;
    Event<> OnDisconnected;
    Event<> OnJoinedRoom;
    Event<Refusal> OnJoinFailed;
    /// Also when the connection ends inside a room.
    Event<> OnLeftRoom;
    Event<const MemberPtr&> OnMemberJoined;
    Event<const MemberPtr&> OnMemberLeft;
    Event<const MemberPtr&, const Properties&> OnMemberPropertiesChanged;
    Event<const MemberPtr&, const messages::Call&> OnCall;
    Event<const messages::State&> OnState;

    /// Takes one packet of the service. A malformed one ends the connection.
    void HandlePacket(std::string_view packet);
    /// Null while disconnected.
    const Socket* GetSocket() const { return _socket.get(); }

private:
    void Send(const Message& message);
    void OpenSocket();
    void PollSocket();
    void EnterPhase(Phase phase, std::optional<double> patience = std::nullopt);
    void Finish();

    void Take(messages::Welcome& message);
    void Take(messages::Ping& message);
    void Take(messages::Joined& message);
    void Take(messages::JoinRefused& message);
    void Take(messages::Leave& message);
    void Take(messages::MemberJoined& message);
    void Take(messages::MemberLeft& message);
    void Take(messages::SetRoomProperties& message);
    void Take(messages::SetMemberProperties& message);
    void Take(messages::TakeView& message);
    void Take(messages::Call& message);
    void Take(messages::State& message);

    ConnectSettings _settings;
    std::future<std::optional<Socket::Address>> _lookUp;
    std::unique_ptr<Socket> _socket;
    Socket::PeerId _peer = 0;
    bool _isLinked = false;
    Outbox _outbox;

    Phase _phase = Phase::Disconnected;
    /// Seconds left for the present phase to end; none in a phase that may last.
    std::optional<double> _patience;
    double _now = 0;
    double _nextPing = 0;
    SharedClock _clock;

    Room _room;
    bool _owesLeftRoom = false;
    MemberPtr _local;
    std::vector<Properties> _ownChanges;
};

}  // namespace tarnwick::net
