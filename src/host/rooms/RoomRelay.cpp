/*
 * Relays messages between the peers of a room, with all state in memory. Receive() decodes a
 * packet, charges it to the peer's allowance and passes each message to the matching Take(), which
 * changes the room and puts replies into outboxes. Nothing leaves before Deliver(), which empties
 * the outboxes and removes expelled peers. Advance() supplies the time that allowances, idle
 * limits and replies are measured by.
 */
#include "host/rooms/RoomRelay.h"

#include "engine/base/Error.h"
#include "engine/net/SharedClock.h"

namespace tarnwick::host {

using namespace net;

namespace {

constexpr std::size_t kMaxNameBytes = 128;

// The Error ends in Receive(), which expels the peer, so this suits only code that handles a
// peer's message.
void Require(bool isWithinLimits) {
    if (!isWithinLimits) throw Error("The peer has passed a limit");
}

}  // namespace

void RoomRelay::Advance(double now) {
    const double earned = (now - std::exchange(_now, now)) * kBytesPerSecond;
    for (auto& [id, peer] : _peers) {
        // The cap keeps a quiet peer from saving up more than kBurstSeconds worth of traffic.
        peer.Allowance = std::min(peer.Allowance + earned, kBytesPerSecond * kBurstSeconds);
        if (!peer.InRoom && now - peer.IdleSince > kIdleLimit) Expel(peer);
    }
}

void RoomRelay::Connect(PeerId id) {
    // An id that is used again starts with a fresh Peer, and the old one leaves its room properly.
    Disconnect(id);
    _peers[id].IdleSince = _now;
}

void RoomRelay::Disconnect(PeerId id) {
    const auto peer = _peers.find(id);
    if (peer == _peers.end()) return;
    LeaveRoom(peer->second);
    _peers.erase(peer);
}

void RoomRelay::Receive(PeerId id, std::string_view packet) {
    const auto found = _peers.find(id);
    if (found == _peers.end()) return;
    Peer& peer = found->second;
    try {
        for (Stream stream = Stream::Reading(packet); !stream.AtEnd() && !peer.IsExpelled;) {
            const std::size_t before = stream.BytesLeft();
            Message message;
            stream(message);
            const MessageRule& rule = RuleOf(message);
            // The fee makes many tiny messages cost more than their bytes: ten messages of 5 bytes
            // cost ten fees plus 50.
            const double cost = kMessageFee + static_cast<double>(before - stream.BytesLeft());
            if (cost > peer.Allowance) {
                // Over the allowance, an unreliable message is merely dropped, as it could have
                // been lost on the way too. A reliable one cannot be skipped unnoticed, so it
                // expels the peer.
                Require(rule.Travels == Delivery::Unreliable);
                continue;
            }
            peer.Allowance -= cost;
            // A message in the wrong phase is paid for and then ignored. Several handlers use
            // InRoom without a test and depend on this check.
            if (!rule.AtService.Has(peer.Phase)) continue;
            std::visit(
                [this, &peer](auto& content) {
                    // Message types without a Take() overload are ignored.
                    if constexpr (requires { this->Take(peer, content); }) this->Take(peer, content);
                },
                message);
        }
    } catch (const Error&) {
        Expel(peer);
    }
}

// Expelling a peer here queues MemberLeft for the rest of its room. Members that the loop has
// already passed get it with the next Deliver().
void RoomRelay::Deliver(const std::function<bool(PeerId, Delivery, std::string_view)>& send,
                        const std::function<void(PeerId)>& drop) {
    for (auto entry = _peers.begin(); entry != _peers.end();) {
        auto& [id, peer] = *entry;
        for (const Outbox::Packet& packet : peer.Outbox.Packets())
            if (!peer.IsExpelled && !send(id, packet.Travels, packet.Bytes)) Expel(peer);
        peer.Outbox.Clear();
        if (peer.IsExpelled) drop(id);
        entry = peer.IsExpelled ? _peers.erase(entry) : std::next(entry);
    }
}

void RoomRelay::Take(Peer& peer, messages::Hello& message) {
    Require(message.Protocol == kProtocolVersion && message.Game.size() <= kMaxNameBytes);
    peer.Game = std::move(message.Game);
    peer.Phase = Phase::Connected;
    Send(peer, messages::Welcome{ToWireTime(_now)});
}

void RoomRelay::Take(Peer& peer, messages::Ping& message) {
    Send(peer, messages::Ping{message.ClientTime, ToWireTime(_now)});
}

// The options are checked before a seat is claimed, so a malformed request holds none. Stale
// members go before Objection() runs, since their places may be the ones needed.
void RoomRelay::Take(Peer& peer, messages::Join& message) {
    Properties properties;
    if (message.MaxPlayers < 1 || message.Room.size() > kMaxNameBytes || message.Ticket.size() > kMaxNameBytes ||
        !MergeProperties(properties, message.RoomProperties))
        return Send(peer, messages::JoinRefused{Refusal::BadOptions});
    const std::optional<RoomSeats::Seat> seat = _seats.Claim(message.Room, message.Ticket);
    if (!seat) return Send(peer, messages::JoinRefused{Refusal::NoSeat});

    ExpelStaleMembers(message, seat->PlayerId);
    if (const std::optional<Refusal> refusal = Objection(peer, message)) {
        // The claim above succeeded, so a refusal has to give the seat back.
        _seats.Release(message.Room, message.Ticket);
        return Send(peer, messages::JoinRefused{*refusal});
    }
    peer.PlayerId = seat->PlayerId;
    peer.Ticket = message.Ticket;
    // The backend has counted the seats, so whoever comes first cannot shut the others out with a small number.
    const int capacity = std::min(seat->Capacity > 0 ? seat->Capacity : message.MaxPlayers, kMaxRoomMembers);
    const Room fresh{.Name = message.Room, .Game = peer.Game, .Capacity = capacity, .Properties = properties};
    // An existing room stays as it is; the capacity and properties in `fresh` count only for the
    // peer that opens it.
    Enter(peer, _rooms.try_emplace(message.Room, fresh).first->second);
}

/// A connection can outlast its seat by some seconds: the player's game has crashed and is back already, or the
/// backend has heard of a departure first and given the seat away.
void RoomRelay::ExpelStaleMembers(const messages::Join& join, const std::string& playerId) {
    const auto room = _rooms.find(join.Room);
    if (room == _rooms.end()) return;
    const bool isFull = std::ssize(room->second.Members) >= room->second.Capacity;
    // The loop runs over a copy because LeaveRoom() removes members and erases the room itself
    // with the last one.
    for (const auto& [actor, member] : std::map(room->second.Members)) {
        // A member with the same player id always goes. Others are at risk only in a full room,
        // and there only when their ticket can no longer claim a seat.
        if (member->PlayerId != playerId && (!isFull || _seats.Claim(join.Room, member->Ticket))) continue;
        member->IsExpelled = true;
        // Passing the ticket keeps the seat that the newcomer has just claimed, in case the old
        // connection used the same one.
        LeaveRoom(*member, join.Ticket);
    }
}

std::optional<Refusal> RoomRelay::Objection(const Peer& peer, const messages::Join& join) const {
    const auto found = _rooms.find(join.Room);
    if (found == _rooms.end()) return std::nullopt;
    const Room& room = found->second;
    if (room.Game != peer.Game) return Refusal::OtherGame;
    // Actor numbers are not reused within a room, so it can run out of them while it still has
    // places.
    if (std::ssize(room.Members) >= room.Capacity || room.NextActor > kLastActor) return Refusal::RoomFull;
    return std::nullopt;
}

void RoomRelay::Enter(Peer& peer, Room& room) {
    peer.Phase = Phase::InRoom;
    peer.InRoom = &room;
    peer.Actor = room.NextActor++;
    // The peer is registered first, so the list in Joined includes the newcomer.
    room.Members[peer.Actor] = &peer;

    messages::Joined joined{.Actor = peer.Actor, .RoomProperties = room.Properties, .Owners = room.TakenViews};
    for (const auto& [actor, member] : room.Members) joined.Members[actor] = member->Properties;
    Send(peer, std::move(joined));
    Broadcast(room, messages::MemberJoined{peer.Actor}, &peer);
}

void RoomRelay::Take(Peer& peer, messages::Leave& message) {
    LeaveRoom(peer);
    Send(peer, message);
}

void RoomRelay::LeaveRoom(Peer& peer, std::string_view keptTicket) {
    // Clearing InRoom at the start makes a second call do nothing, so expelling a peer twice is
    // harmless.
    Room* room = std::exchange(peer.InRoom, nullptr);
    if (!room) return;
    peer.Phase = Phase::Connected;
    peer.IdleSince = _now;
    peer.Properties.clear();
    room->Members.erase(peer.Actor);
    std::erase_if(room->TakenViews, [&peer](const auto& taken) { return taken.second == peer.Actor; });
    Broadcast(*room, messages::MemberLeft{peer.Actor}, nullptr);

    // A copy, because erasing the room destroys its own name, which is still needed to release the
    // seat.
    const std::string name = room->Name;
    if (room->Members.empty()) _rooms.erase(name);
    if (keptTicket.empty() || peer.Ticket != keptTicket) _seats.Release(name, peer.Ticket);
}

// The peer stays in _peers until Deliver() erases it, so callers can go on using their reference.
void RoomRelay::Expel(Peer& peer) {
    peer.IsExpelled = true;
    LeaveRoom(peer);
}

void RoomRelay::Take(Peer& peer, messages::SetRoomProperties& message) {
    Room& room = *peer.InRoom;
    if (peer.Actor != room.Master()) return;
    Require(MergeProperties(room.Properties, message.Changes));
    Broadcast(room, std::move(message), &peer);
}

void RoomRelay::Take(Peer& peer, messages::SetMemberProperties& message) {
    Require(MergeProperties(peer.Properties, message.Changes));
    // Overwriting the sender keeps a client from speaking in another member's name.
    message.Sender = peer.Actor;
    Broadcast(*peer.InRoom, std::move(message), &peer);
}

void RoomRelay::Take(Peer& peer, messages::TakeView& message) {
    if (!IsFixedView(message.View)) return;
    peer.InRoom->TakenViews[message.View] = message.Sender = peer.Actor;
    // The sender hears it too: that settles who has the view when several asked at once.
    Broadcast(*peer.InRoom, message, nullptr);
}

void RoomRelay::Take(Peer& peer, messages::Call& message) {
    Require(message.Name.size() + message.Arguments.size() <= kMaxCallBytes);
    const Room& room = *peer.InRoom;
    message.Sender = peer.Actor;
    if (message.Receiver == messages::Call::kToOthers) return Broadcast(room, std::move(message), &peer);
    const int receiver = message.Receiver == messages::Call::kToMaster ? room.Master() : message.Receiver;
    // A call to a member who has left is dropped silently.
    if (const auto member = room.Members.find(receiver); member != room.Members.end())
        Send(*member->second, std::move(message));
}

void RoomRelay::Take(Peer& peer, messages::State& message) {
    Require(message.Data.size() <= kMaxStateBytes);
    const Room& room = *peer.InRoom;
    // Other views belong to the actor whose number is the quotient: with 1000 views per actor,
    // view 3005 would be streamed by actor 3 alone.
    if (IsFixedView(message.View)) {
        // The master may always stream: only the clients know which fixed views can be taken from it.
        const auto taken = room.TakenViews.find(message.View);
        if (peer.Actor != room.Master() && (taken == room.TakenViews.end() || taken->second != peer.Actor)) return;
    } else if (message.View / kViewsPerActor != peer.Actor) {
        return;
    }
    message.Sender = peer.Actor;
    Broadcast(room, std::move(message), &peer);
}

void RoomRelay::Send(Peer& peer, const Message& message) {
    peer.Outbox.Add(RuleOf(message).Travels, Encode(message));
}

void RoomRelay::Broadcast(const Room& room, const Message& message, const Peer* except) {
    // Encoded once, and every outbox gets the same bytes.
    const std::string bytes = Encode(message);
    const Delivery delivery = RuleOf(message).Travels;
    for (const auto& [actor, member] : room.Members)
        if (member != except) member->Outbox.Add(delivery, bytes);
}

}  // namespace tarnwick::host
