#pragma once

#include <unordered_map>

#include "engine/net/RoomClient.h"
#include "engine/scene/World.h"

namespace tarnwick::net {

class NetworkView;

/// The world's room client, `world.Get<net::RoomNetwork>()`, joined to its network views.
///
/// What has arrived is delivered at the start of a frame, and what the frame wrote leaves before it is drawn. A call or
/// a state for a view that does not exist here is dropped.
class RoomNetwork : public System, public RoomClient {
public:
    /// Seconds between two states of a view.
    static constexpr double kSendInterval = 1.0 / 20;

    RoomNetwork();

    /// An id that no other view in the room has, owned by the local member. To make an object on every client, give
    /// the id to the local one and send it to the others in a remote call. 0 outside a room.
    int AllocateViewId();
    Handle<NetworkView> FindView(int viewId) const;

    /// Moves the copies of other members' bodies to where they are to be seen now. Each frame begins with it.
    void FollowOwners();

    void OnBeginFrame() override;
    void OnLayout() override;
    void OnEndFrame() override;

private:
    friend class NetworkView;

    /// A snapshot, so that views may come and go while it is walked.
    std::vector<Handle<NetworkView>> Views();

    std::unordered_map<int, Handle<NetworkView>> _views;
    int _lastSerial = 0;
    double _sinceSend = 0;
};

}  // namespace tarnwick::net
