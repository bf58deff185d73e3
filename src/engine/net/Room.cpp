/*
 * Answers look-ups on the client's room copy from two maps, one of members by actor number and one
 * of takers by fixed view.
 */
#include "engine/net/Room.h"

#include "engine/net/RoomProtocol.h"

namespace tarnwick::net {

std::vector<MemberPtr> Room::Members() const {
    std::vector<MemberPtr> members;
    members.reserve(_members.size());
    for (const auto& [actor, member] : _members) members.push_back(member);
    return members;
}

std::vector<MemberPtr> Room::OtherMembers() const {
    std::vector<MemberPtr> members = Members();
    std::erase_if(members, [](const MemberPtr& member) { return member->IsLocal; });
    return members;
}

MemberPtr Room::FindMember(int actorNumber) const {
    const auto member = _members.find(actorNumber);
    return member != _members.end() ? member->second : nullptr;
}

// View 3007 gives actor 3, as 3007 / 1000 = 3, even if that actor has left. A fixed view whose
// taker has left falls to the master.
int Room::OwnerOf(int viewId) const {
    if (!IsFixedView(viewId)) return viewId / kViewsPerActor;
    const auto taken = _takenViews.find(viewId);
    return taken != _takenViews.end() && _members.contains(taken->second) ? taken->second : MasterActor();
}

}  // namespace tarnwick::net
