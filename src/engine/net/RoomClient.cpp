/*
 * Runs one connection as a state machine: operations check the phase first, and EnterPhase sets
 * both the phase and how long it may last. Once a frame, Receive advances the clock, opens the
 * socket when the look-up is done, and polls it; HandlePacket decodes each packet and passes the
 * messages that the phase allows to a Take overload. Outgoing messages gather in _outbox until
 * Flush. Failures, farewells and expired waits end in Finish, which resets the connection before
 * it raises the closing events.
 */
#include "engine/net/RoomClient.h"

#include <thread>

#include "engine/base/Clock.h"
#include "engine/base/Error.h"

namespace tarnwick::net {

namespace {

// Seconds.
constexpr double kPingInterval = 1;
constexpr double kFarewellPatience = 1.5;

double SecondsOf(std::chrono::milliseconds duration) {
    return std::chrono::duration<double>(duration).count();
}

}  // namespace

// A stand-alone member with actor number 0, so that _local is not null before the first room.
RoomClient::RoomClient() : _local(std::make_shared<Member>(Member{.IsLocal = true})) {}

RoomClient::~RoomClient() = default;

void RoomClient::Connect(const ConnectSettings& settings) {
    if (_phase != Phase::Disconnected) return;
    _settings = settings;
    EnterPhase(Phase::Connecting, SecondsOf(_settings.SilenceLimit));
    // A look-up cannot be cancelled, so nobody ever waits for its thread.
    std::packaged_task lookUp([host = settings.Host, port = settings.Port] { return Socket::Resolve(host, port); });
    _lookUp = lookUp.get_future();
    std::thread(std::move(lookUp)).detach();
}

void RoomClient::Disconnect() {
    // A second call must not restart the patience that is already running out.
    if (_phase == Phase::Disconnected || _phase == Phase::Disconnecting) return;
    // Messages still in the outbox have to go out before the link is closed.
    Flush();
    if (_isLinked) _socket->Close(_peer);
    // This future comes from a packaged_task, not std::async, so dropping it does not wait for the
    // thread.
    _lookUp = {};
    EnterPhase(Phase::Disconnecting, _isLinked ? kFarewellPatience : 0);
}

bool RoomClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options) {
    if (_phase != Phase::Connected) return false;
    Send(messages::Join{name, options.Ticket, options.MaxPlayers, options.CustomProperties});
    // The old room is cleared here rather than on leaving; Take(Joined) then fills in all but the
    // name.
    _room = {};
    _room.Name = name;
    EnterPhase(Phase::Joining, SecondsOf(_settings.SilenceLimit));
    return true;
}

bool RoomClient::LeaveRoom() {
    if (_phase != Phase::InRoom) return false;
    Send(messages::Leave{});
    // If no confirmation comes in this time, Receive calls Finish, so the whole connection ends
    // and not just the stay in the room.
    EnterPhase(Phase::Leaving, kFarewellPatience);
    return true;
}

bool RoomClient::SetRoomProperties(const Properties& changes) {
    // IsMaster is also false outside a room, so this covers both cases.
    if (!IsMaster()) return false;
    const std::string message = Encode<Message>(messages::SetRoomProperties{changes});
    if (!MergeProperties(_room.CustomProperties, changes)) throw Error("The room's properties are too large");
    _outbox.Add(Delivery::Reliable, message);
    return true;
}

bool RoomClient::SetMemberProperties(const Properties& changes) {
    if (!CurrentRoom()) return false;
    const std::string message = Encode<Message>(messages::SetMemberProperties{.Changes = changes});
    // _local points to a const Member. The map holds the same object as mutable, so a change made
    // here also shows through LocalMember.
    if (!MergeProperties(_room._members.at(_local->ActorNumber)->CustomProperties, changes))
        throw Error("The player's properties are too large");
    _outbox.Add(Delivery::Reliable, message);
    // Kept for the next Receive, so that the event is not raised inside this call.
    _ownChanges.push_back(changes);
    return true;
}

void RoomClient::TakeView(int viewId) {
    if (!CurrentRoom() || !IsFixedView(viewId)) return;
    _room._takenViews[viewId] = _local->ActorNumber;
    Send(messages::TakeView{.View = viewId});
}

void RoomClient::Call(int viewId, std::string_view name, Target target, const std::vector<Value>& arguments) {
    messages::Call call{.View = viewId, .Name = std::string(name), .Arguments = Encode(arguments)};
    if (call.Name.size() + call.Arguments.size() > kMaxCallBytes) throw Error("The remote call {} is too large", name);

    // True when the local member is the sole receiver: a master that calls Target::Master sends
    // nothing and just runs the call here.
    const bool isOnlyHere = target.Group == Target::Master
                                ? IsMaster()
                                : target.Group == Target::One && target.ActorNumber == _local->ActorNumber;
    if (target.Group == Target::Master) call.Receiver = messages::Call::kToMaster;
    if (target.Group == Target::One) call.Receiver = target.ActorNumber;
    // As a Receiver, 0 means the others and -1 the master, so a target with such a number must not
    // be sent.
    const bool isNobody = target.Group == Target::One && target.ActorNumber <= 0;
    // It leaves before it runs here, so that the others get it ahead of any call that its handler makes.
    if (CurrentRoom() && !isOnlyHere && !isNobody) Send(call);
    // Sender is still 0 in this call, so a listener has to tell the caller by the member it is
    // given.
    if (isOnlyHere || target.Group == Target::All) OnCall(MemberPtr(_local), call);
}

void RoomClient::SendState(int viewId, std::string data) {
    if (data.size() > kMaxStateBytes) throw Error("The state of the view {} is too large", viewId);
    if (CurrentRoom()) Send(messages::State{.View = viewId, .Time = ToWireTime(Time()), .Data = std::move(data)});
}

void RoomClient::Send(const Message& message) {
    _outbox.Add(RuleOf(message).Travels, Encode(message));
}

void RoomClient::Flush() {
    if (!_socket) return;
    // A failed send only sets the patience to 0. Finish is left to Receive, so the socket stays
    // valid for the rest of this loop.
    for (const Outbox::Packet& packet : _outbox.Take())
        if (!_socket->Send(_peer, packet.Travels, packet.Bytes)) EnterPhase(Phase::Disconnecting, 0);
    _socket->Flush();
}

void RoomClient::Receive(double now) {
    // A frame that stalls is not the service's fault, so it uses up little patience.
    if (_patience) *_patience -= std::clamp(now - _now, 0.0, Clock::kLongestFrame);
    _now = now;
    _clock.Advance(now);

    // The list is swapped out first: changes that a listener makes during the loop wait for the
    // next Receive. Changes from a room that has since been left raise nothing.
    for (const Properties& changes : std::exchange(_ownChanges, {}))
        if (CurrentRoom()) OnMemberPropertiesChanged(MemberPtr(_local), changes);
    if (_lookUp.valid() && _lookUp.wait_for(std::chrono::seconds(0)) == std::future_status::ready) OpenSocket();
    PollSocket();
    // Checked after polling, so an answer that has already arrived still counts, and a failure in
    // OpenSocket ends within this same Receive.
    if (_patience && *_patience <= 0) Finish();

    if (IsConnectedAndReady() && now >= _nextPing) {
        _nextPing = now + kPingInterval;
        Send(messages::Ping{.ClientTime = ToWireTime(now)});
        // Sent at once, since time spent waiting in the outbox would count towards the measured
        // round trip.
        Flush();
    }
}

void RoomClient::OpenSocket() {
    try {
        // get() leaves _lookUp invalid, so Receive does not come here again for the same look-up.
        const std::optional<Socket::Address> address = _lookUp.get();
        if (!address) throw Error("There is no host {}", _settings.Host);
        _socket = std::make_unique<Socket>(
            Socket::Options{.MaxPacketBytes = kMaxPacketToClient, .SilenceLimit = _settings.SilenceLimit});
        _peer = _socket->Connect(*address);
    } catch (const Error& error) {
        Log::Warning("Cannot reach the room service: {}", error.what());
        EnterPhase(Phase::Disconnecting, 0);
    }
}

void RoomClient::PollSocket() {
    while (const std::optional<Socket::Event> event = _socket ? _socket->Poll() : std::nullopt) {
        switch (event->Kind) {
            case Socket::Event::Kinds::Connected:
                _isLinked = true;
                Send(messages::Hello{.Game = _settings.AppId + "/" + _settings.GameVersion});
                break;
            case Socket::Event::Kinds::Received: HandlePacket(event->Packet); break;
            // Must return: Finish has destroyed the socket, and a listener may already have called
            // Connect.
            case Socket::Event::Kinds::Disconnected: return Finish();
        }
    }
}

// Replaces any earlier patience, so no wait carries over into the next phase; without a value the
// phase has no time limit.
void RoomClient::EnterPhase(Phase phase, std::optional<double> patience) {
    _phase = phase;
    _patience = patience;
}

void RoomClient::Finish() {
    _socket.reset();
    _lookUp = {};
    _isLinked = false;
    _outbox = {};
    EnterPhase(Phase::Disconnected);
    // The debt is cleared before the event is raised, so OnLeftRoom comes once for each room
    // joined.
    if (std::exchange(_owesLeftRoom, false)) OnLeftRoom();
    OnDisconnected();
}

void RoomClient::HandlePacket(std::string_view packet) {
    try {
        for (Stream stream = Stream::Reading(packet); !stream.AtEnd();) {
            Message message;
            stream(message);
            // Checked for each message, as an earlier one in the same packet may have changed the
            // phase. The message is decoded even when it is skipped, because the next one starts
            // where it ends.
            if (!RuleOf(message).AtClient.Has(_phase)) continue;
            std::visit(
                [this](auto& content) {
                    // Message also holds kinds that only the service takes, such as Hello, and
                    // these have no Take.
                    if constexpr (requires { this->Take(content); }) this->Take(content);
                },
                message);
        }
    } catch (const Error& error) {
        Log::Warning("The room service is not understood: {}", error.what());
        // No rule lists Disconnecting for the client, so whatever still arrives after this is
        // ignored.
        Disconnect();
    }
}

void RoomClient::Take(messages::Welcome& message) {
    // A first estimate that leaves out the travel time; the ping that is now due at once begins to
    // refine it.
    _clock.Reset(_now, FromWireTime(message.ServiceTime));
    _nextPing = _now;
    EnterPhase(Phase::Connected);
    OnConnected();
}

void RoomClient::Take(messages::Ping& message) {
    // Sent at 10.00 and back at 10.10 with service time 50.05, it gives an offset of 50.05 - 10.05
    // = 40 seconds.
    _clock.AddSample(FromWireTime(message.ClientTime), _now, FromWireTime(message.ServiceTime));
}

void RoomClient::Take(messages::Joined& message) {
    // Without the last check, the look-up of _local below would insert a null member. The upper
    // limit keeps view ids within an int: 2,000,000 * 1000 + 999 still fits.
    if (message.Actor < 1 || message.Actor > kLastActor || !message.Members.contains(message.Actor))
        throw Error("The room does not hold this player");
    _room.CustomProperties = std::move(message.RoomProperties);
    _room._takenViews = std::move(message.Owners);
    for (auto& [actor, properties] : message.Members)
        _room._members[actor] = std::make_shared<Member>(Member{actor, actor == message.Actor, std::move(properties)});
    _local = _room._members[message.Actor];
    _owesLeftRoom = true;
    EnterPhase(Phase::InRoom);
    OnJoinedRoom();
}

void RoomClient::Take(messages::JoinRefused& message) {
    EnterPhase(Phase::Connected);
    OnJoinFailed(message.Reason);
}

void RoomClient::Take(messages::Leave&) {
    _owesLeftRoom = false;
    // The phase changes before the event, so a listener can join another room straight away.
    EnterPhase(Phase::Connected);
    OnLeftRoom();
}

void RoomClient::Take(messages::MemberJoined& message) {
    const auto member = std::make_shared<Member>(Member{message.Actor});
    // A number that is already present keeps its member and raises nothing.
    if (_room._members.emplace(message.Actor, member).second) OnMemberJoined(member);
}

void RoomClient::Take(messages::MemberLeft& message) {
    const MemberPtr member = _room.FindMember(message.Actor);
    if (!member || member->IsLocal) return;
    // Erased before the event, so that listeners already see the new master; the local pointer
    // keeps the member alive for them.
    _room._members.erase(message.Actor);
    OnMemberLeft(member);
}

void RoomClient::Take(messages::SetRoomProperties& message) {
    MergeProperties(_room.CustomProperties, message.Changes);
}

void RoomClient::Take(messages::SetMemberProperties& message) {
    const auto member = _room._members.find(message.Sender);
    // An unknown sender or a merge past the size limit changes nothing and raises no event.
    if (member != _room._members.end() && MergeProperties(member->second->CustomProperties, message.Changes))
        OnMemberPropertiesChanged(member->second, message.Changes);
}

void RoomClient::Take(messages::TakeView& message) {
    // Overwrites what TakeView set here ahead of the service, so the last message to arrive
    // decides.
    if (IsFixedView(message.View)) _room._takenViews[message.View] = message.Sender;
}

void RoomClient::Take(messages::Call& message) {
    if (const MemberPtr sender = _room.FindMember(message.Sender)) OnCall(sender, message);
}

void RoomClient::Take(messages::State& message) {
    // States travel unreliably, so one may still turn up after its sender's MemberLeft; it is
    // dropped.
    if (_room._members.contains(message.Sender)) OnState(message);
}

}  // namespace tarnwick::net
