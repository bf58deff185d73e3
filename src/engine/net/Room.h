#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/net/Stream.h"

namespace tarnwick::net {

/// One player in a room. It may be kept after the player has left, and then keeps its last properties.
struct Member {
    /// From 1, in the order of joining; a room never gives one out twice.
    int ActorNumber = 0;
    bool IsLocal = false;
    Properties CustomProperties;
};
using MemberPtr = std::shared_ptr<const Member>;

/// A client's copy of the room that it is in.
class Room {
public:
    std::string Name;
    Properties CustomProperties;

    /// By actor number.
    std::vector<MemberPtr> Members() const;
    std::vector<MemberPtr> OtherMembers() const;
    /// Null when nobody in the room has the number.
    MemberPtr FindMember(int actorNumber) const;
    int MasterActor() const { return _members.empty() ? 0 : _members.begin()->first; }
    /// The actor who took a fixed view, else the master; for any other view, the actor who made it.
    int OwnerOf(int viewId) const;

private:
    friend class RoomClient;

    std::map<int, std::shared_ptr<Member>> _members;
    std::map<int, int> _takenViews;
};

/// The value under a key when it is there and is a T; else null.
template <class T>
const T* FindProperty(const Properties& properties, std::string_view key) {
    const auto entry = properties.find(key);
    return entry != properties.end() ? std::get_if<T>(&entry->second) : nullptr;
}

}  // namespace tarnwick::net
