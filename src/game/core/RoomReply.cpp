/*
 * Turns the backend's JSON answer into a RoomReply, passing on only a room with an id and a map
 * found exactly once in the caller's list.
 */
#include "game/core/RoomReply.h"

#include <algorithm>

#include "engine/base/Error.h"

namespace tarnwick {
namespace {

/// The text member, or empty when it is missing or no text.
std::string TextMember(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

RoomReply RoomReply::Read(const nlohmann::json& reply, const std::vector<MapInfo>& maps) {
    if (!reply.is_object()) throw Error("The room reply is not an object");
    RoomReply read{.RoomId = TextMember(reply, "roomId")};
    const std::string mapId = TextMember(reply, "mapId");
    const auto named = [&mapId](const MapInfo& map) { return !map.IsRandom && map.ID == mapId; };
    // A missing or non-text room id arrives here as an empty string and fails with the rest. The
    // count also guarantees that the search below has a map to dereference.
    if (read.RoomId.empty() || std::ranges::count_if(maps, named) != 1) {
        throw Error("The room reply names the room \"{}\" and the unknown map \"{}\"", read.RoomId, mapId);
    }
    read.Map = *std::ranges::find_if(maps, named);
    return read;
}

}  // namespace tarnwick
