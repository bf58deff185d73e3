/*
 * Ties a node to an id that clients share, and carries remote calls and component state under that
 * id. SetViewId keeps the network's table of views in step with _viewId. An outgoing call is
 * checked against the known signatures, then goes to the network or, without an id or a room,
 * straight to Dispatch, where calls from peers end up too. SendState and ReceiveState run the same
 * SerializeComponents, so writer and reader must visit components in the same order.
 */
#include "engine/room/NetworkView.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick::net {

TARNWICK_COMPONENT(NetworkView);

void NetworkView::Describe(FieldTable& fields) {
    fields("ViewId", _viewId);
    fields("IsTransferable", IsTransferable);
    fields("LeavesWithOwner", LeavesWithOwner);
}

void NetworkView::OnBind() {
    // The field may have been filled in without SetViewId, so the id is checked and entered in the
    // table here.
    SetViewId(_viewId);
}

RoomNetwork& NetworkView::Network() const {
    return GetWorld().Get<RoomNetwork>();
}

void NetworkView::SetViewId(int viewId) {
    RoomNetwork& network = Network();
    const Handle<NetworkView> holder = network.FindView(viewId);
    // A view whose node is being destroyed may lose its id to a new one. The check precedes every
    // change, so a throw leaves the old id in force.
    if (viewId < 0 || (holder && holder != this && !holder->GetNode().IsBeingDestroyed()))
        throw Error("The view id {} is not free", viewId);
    // The entry may already belong to a successor that took the id over, and must then stay.
    if (network.FindView(_viewId) == this) network._views.erase(_viewId);
    _viewId = viewId;
    _unchangedTicks = 0;
    if (viewId != 0) network._views[viewId] = this;
}

int NetworkView::OwnerActor() const {
    const RoomNetwork& network = Network();
    const Room* room = network.CurrentRoom();
    if (!room || _viewId == 0) return network.LocalMember()->ActorNumber;
    return IsFixedView(_viewId) && !IsTransferable ? room->MasterActor() : room->OwnerOf(_viewId);
}

MemberPtr NetworkView::Owner() const {
    // Without a room IsMine is true, so the room is only asked for when there is one.
    return IsMine() ? Network().LocalMember() : Network().CurrentRoom()->FindMember(OwnerActor());
}

bool NetworkView::IsMine() const {
    return OwnerActor() == Network().LocalMember()->ActorNumber;
}

void NetworkView::RequestOwnership() {
    if (!IsTransferable) throw Error("The view of \"{}\" is not transferable", GetNode().Path());
    Network().TakeView(_viewId);
}

void NetworkView::CallWith(std::string_view name, Target target, const std::vector<Value>& arguments) {
    // Checked even if the call goes to others only, so a wrong argument fails at the caller and
    // not on a peer.
    if (std::ranges::none_of(RemoteCall::Named(name), [&](const RemoteCall& call) { return call.Accepts(arguments); }))
        throw Error("No remote call {} takes these arguments", name);
    RoomNetwork& network = Network();
    if (_viewId != 0 && network.CurrentRoom()) return network.Call(_viewId, name, target, arguments);
    const MemberPtr local = network.LocalMember();
    if (target.Group == Target::All || (target.Group == Target::One && target.ActorNumber == local->ActorNumber))
        Dispatch(local, name, arguments);
}

void NetworkView::ReceiveCall(const MemberPtr& sender, const std::string& name, std::string_view arguments) {
    std::vector<Value> values;
    try {
        // All values are read before anything is dispatched, so a handler never runs on half a
        // message.
        Stream::Reading(arguments)(values);
    } catch (const Error&) {
        return WarnOnce(fmt::format("a malformed call of player {}", sender->ActorNumber));
    }
    Dispatch(sender, name, values);
}

void NetworkView::Dispatch(const MemberPtr& sender, std::string_view name, const std::vector<Value>& arguments) {
    for (const RemoteCall& call : RemoteCall::Named(name)) {
        const auto& components = GetNode().Components();
        const auto receiver = std::ranges::find_if(components, [&](const auto& each) { return call.IsFor(*each); });
        // An overload for a component that this node lacks is passed over. The first one that
        // finds its component decides: if it refuses the sender or the arguments, no later one is
        // tried.
        if (receiver == components.end()) continue;
        if (!MaySend(*sender, call.From) || !call.Accepts(arguments))
            return WarnOnce(fmt::format("the call {} of player {}", name, sender->ActorNumber));
        return RunGuarded([&] { call.Invoke(**receiver, arguments, sender); });
    }
    // A peer's text stays out of the log.
    WarnOnce(fmt::format("an unknown call of player {}", sender->ActorNumber));
}

bool NetworkView::MaySend(const Member& sender, Senders senders) const {
    const Room* room = Network().CurrentRoom();
    if (!room || senders == Senders::Anyone) return true;
    return sender.ActorNumber == (senders == Senders::Master ? room->MasterActor() : OwnerActor());
}

void NetworkView::SerializeComponents(Stream& stream) {
    std::vector<Streamed*> streamed;
    for (const auto& component : GetNode().Components())
        if (auto* part = dynamic_cast<Streamed*>(component.get())) streamed.push_back(part);
    // Sorting by type name gives the same order on copies whose components were added differently.
    // Several of one type keep their order on the node, which must then agree.
    std::ranges::stable_sort(streamed, {}, [](Streamed* part) { return std::string_view(typeid(*part).name()); });
    for (Streamed* part : streamed) part->Serialize(stream);
}

void NetworkView::SendState() {
    // A change is repeated in case it is lost. After that, a slow beat serves those who come later.
    constexpr int kRepeats = 4, kTicksPerBeat = 10;
    std::string state;
    Stream stream = Stream::Writing(state);
    SerializeComponents(stream);
    // After a change the count is 0 and the state goes out, then again at 1 to 4. Counts 5 to 9
    // are silent, and from 10 on it goes out at every tenth.
    _unchangedTicks = state == _sentState ? _unchangedTicks + 1 : 0;
    if (state.empty() || (_unchangedTicks > kRepeats && _unchangedTicks % kTicksPerBeat != 0)) return;
    _sentState = state;
    Network().SendState(_viewId, std::move(state));
}

void NetworkView::ReceiveState(double time, std::string_view data) {
    _stateTime = time;
    // Should this client become the owner, its first state that is not empty then counts as
    // changed and is sent with repeats.
    _sentState.clear();
    try {
        Stream stream = Stream::Reading(data);
        SerializeComponents(stream);
    } catch (const Error&) {
        WarnOnce(fmt::format("a malformed state of player {}", OwnerActor()));
    }
}

void NetworkView::WarnOnce(const std::string& problem) {
    // One warning per view covers every kind of problem, so a stream of bad messages cannot flood
    // the log.
    if (!std::exchange(_hasWarned, true)) Log::Warning("\"{}\" drops {}", GetNode().Path(), problem);
}

}  // namespace tarnwick::net
