#include "engine/room/TransformView.h"
#include "fuzz/Fuzzer.h"

namespace tarnwick {
namespace {

using namespace net;

class Callee : public Component {
public:
    void F(std::string, std::optional<int>, Refusal reason, Vector3 point, const MemberPtr& sender) {
        Check(IsDefined(reason) && IsFinite(point) && sender, "a handler gets only sound arguments");
    }
};
TARNWICK_REMOTE_CALL(Callee, F, Anyone);

}  // namespace

/// The input is a packet of the service for a client that is joining, and then for one in a room with two views.
void Fuzz(std::string_view input) {
    for (const bool isInRoom : {false, true}) {
        World world;
        auto& network = world.Get<RoomNetwork>();
        // Frames are never run, so no socket opens.
        network.Connect({});
        network.HandlePacket(Encode<Message>(messages::Welcome{}));
        network.JoinOrCreateRoom("r", {});
        if (isInRoom)
            network.HandlePacket(Encode<Message>(messages::Joined{.Actor = 2, .Members = {{1, {}}, {2, {}}, {3, {}}}}));

        for (const int viewId : {1, 3001}) {
            Node& node = world.CreateNode("thing");
            NetworkView& view = node.AddComponent<NetworkView>();
            view.IsTransferable = view.LeavesWithOwner = true;
            view.SetViewId(viewId);
            node.AddComponent<TransformView>();
            node.AddComponent<Callee>();
        }
        network.HandlePacket(input);
        network.FollowOwners();
        network.SetMemberProperties({});
        Check(network.AllocateViewId() >= 0, "a view id is never negative");
        for (const Node* node : world.Root().Children())
            Check(IsFinite(node->Position()) && IsFinite(node->Rotation()), "a body has a finite place");
    }
}

}  // namespace tarnwick
