/*
 * Routes the calls and states that the room client receives to the network views by id, and sends
 * the local views' states at a fixed pace. Each frame, OnBeginFrame receives and then moves the
 * copies, OnLayout writes the states that are due and flushes, and OnEndFrame flushes what was
 * written since.
 */
#include "engine/room/RoomNetwork.h"

#include "engine/base/Error.h"
#include "engine/room/TransformView.h"

namespace tarnwick::net {

RoomNetwork::RoomNetwork() {
    OnCall.Add(*this, [this](const MemberPtr& sender, const messages::Call& call) {
        if (const Handle<NetworkView> view = FindView(call.View)) view->ReceiveCall(sender, call.Name, call.Arguments);
    });
    OnState.Add(*this, [this](const messages::State& state) {
        const Handle<NetworkView> view = FindView(state.View);
        // A state counts only if the view's present owner sent it.
        if (view && view->OwnerActor() == state.Sender) view->ReceiveState(FromWireTime(state.Time), state.Data);
    });
    OnMemberLeft.Add(*this, [this](const MemberPtr& member) {
        for (const Handle<NetworkView>& view : Views())
            if (view->LeavesWithOwner && view->OwnerActor() == member->ActorNumber) view->GetNode().Destroy();
    });
}

int RoomNetwork::AllocateViewId() {
    if (!CurrentRoom()) return 0;
    // Serial numbers go round, so an id is used again only long after its copies elsewhere are gone.
    for (int tried = 1; tried < kViewsPerActor; ++tried) {
        // Serials run from 1 to kViewsPerActor - 1 and skip 0. If kViewsPerActor were 1000, 999
        // would be followed by 999 % 999 + 1 = 1, and actor 3 would get the id 3001, so two
        // actors' ranges do not overlap.
        _lastSerial = _lastSerial % (kViewsPerActor - 1) + 1;
        const int viewId = LocalMember()->ActorNumber * kViewsPerActor + _lastSerial;
        if (!FindView(viewId)) return viewId;
    }
    throw Error("This player has too many network views");
}

Handle<NetworkView> RoomNetwork::FindView(int viewId) const {
    const auto view = _views.find(viewId);
    return view != _views.end() ? view->second : nullptr;
}

std::vector<Handle<NetworkView>> RoomNetwork::Views() {
    std::erase_if(_views, [](const auto& entry) { return !entry.second; });
    std::vector<Handle<NetworkView>> views;
    views.reserve(_views.size());
    for (const auto& [viewId, view] : _views) views.push_back(view);
    return views;
}

void RoomNetwork::OnBeginFrame() {
    const double before = Time();
    Receive();
    // One frame adds at most one interval, so a long stall is not followed by a burst of states.
    _sinceSend += std::clamp(Time() - before, 0.0, kSendInterval);
    FollowOwners();
}

void RoomNetwork::FollowOwners() {
    for (const Handle<NetworkView>& view : Views()) {
        auto* body = view->GetNode().FindComponent<TransformView>();
        if (body && body->IsActiveAndEnabled()) body->Follow();
    }
}

void RoomNetwork::OnLayout() {
    if (CurrentRoom() && _sinceSend >= kSendInterval) {
        // The remainder is carried over: at 0.06 s, 0.01 s counts towards the next state, which
        // keeps the average rate.
        _sinceSend -= kSendInterval;
        // The handle is tested again because an earlier SendState in this walk may have ended the
        // view.
        for (const Handle<NetworkView>& view : Views())
            if (view && view->IsActiveAndEnabled() && view->IsMine()) RunGuarded([&view] { view->SendState(); });
    }
    Flush();
}

void RoomNetwork::OnEndFrame() {
    Flush();
}

}  // namespace tarnwick::net
