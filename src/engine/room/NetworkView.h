#pragma once

#include "engine/room/RemoteCall.h"
#include "engine/room/RoomNetwork.h"
#include "engine/scene/Component.h"

namespace tarnwick::net {

/// A component that derives from this is part of its node's state stream: written on the owner's client, read on all
/// others. Every copy of an object must have the same streamed components, in any order.
class Streamed {
public:
    virtual void Serialize(Stream& stream) = 0;

protected:
    ~Streamed() = default;
};

/// Makes its node the same object on every client that gives it the same id. Remote calls through it reach the
/// components of that node (RemoteCall.h), and its owner streams their state.
///
/// Ids below 1000 are fixed views, which belong to whoever is master. Any other belongs to the member who allocated
/// it. Without an id, or outside a room, a view is one's own and its calls stay here.
class NetworkView : public Component {
public:
    /// Whether RequestOwnership can take this fixed view from the master.
    bool IsTransferable = false;
    /// Whether the node is destroyed when its owner leaves the room.
    bool LeavesWithOwner = false;

    int ViewId() const { return _viewId; }
    /// Throws when the id is negative or another view has it. Check an id from a peer with IsViewOf first.
    void SetViewId(int viewId);
    static bool IsViewOf(int viewId, const Member& member) { return viewId / kViewsPerActor == member.ActorNumber; }

    int OwnerActor() const;
    /// Null when the owner has left.
    MemberPtr Owner() const;
    bool IsMine() const;
    /// Takes over a transferable view: at once here, and until another member asks or this one leaves.
    void RequestOwnership();

    /// `view.Call("OnHitRpc", net::Target::Others, shooterId, damage);` When the local member is a target, its handler
    /// runs inside this call. Throws when no handler of that name takes these arguments, or a number is not finite.
    template <class... Arguments>
    void Call(std::string_view name, Target target, const Arguments&... arguments) {
        CallWith(name, target, {ToValue(arguments)...});
    }
    void CallWith(std::string_view name, Target target, const std::vector<Value>& arguments);

    RoomNetwork& Network() const;
    /// While a state is read: the shared clock when its owner wrote it.
    double StateTime() const { return _stateTime; }

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;

private:
    friend class RoomNetwork;

    void ReceiveCall(const MemberPtr& sender, const std::string& name, std::string_view arguments);
    void Dispatch(const MemberPtr& sender, std::string_view name, const std::vector<Value>& arguments);
    bool MaySend(const Member& sender, Senders senders) const;
    void ReceiveState(double time, std::string_view data);
    void SendState();
    void SerializeComponents(Stream& stream);
    void WarnOnce(const std::string& problem);

    int _viewId = 0;
    double _stateTime = 0;
    std::string _sentState;
    int _unchangedTicks = 0;
    bool _hasWarned = false;
};

}  // namespace tarnwick::net
