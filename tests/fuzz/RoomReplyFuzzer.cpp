#include "engine/base/Error.h"
#include "fuzz/Fuzzer.h"
#include "game/backend/RecordJson.h"
#include "game/core/RoomReply.h"

namespace tarnwick {
namespace {

std::vector<MapInfo> Maps() {
    return {MapInfo::Random(),
            {.ID = "map_1", .File = "one"},
            {.ID = "map_2", .File = "two"},
            // A game data file that names a map twice leaves that map to none of them.
            {.ID = "twice", .File = "first"},
            {.ID = "twice", .File = "second"}};
}

}  // namespace

/// The battle launch reads the room reply: a room and a real map, or an error.
void Fuzz(std::string_view input) {
    static const std::vector<MapInfo> maps = Maps();
    RoomReply reply;
    try {
        reply = RoomReply::Read(ParseJson(input), maps);
    } catch (const Error&) {
        return;
    }
    Check(!reply.RoomId.empty(), "a launch has a room");
    Check(!reply.Map.IsRandom && !reply.Map.File.empty(), "a launch loads a real map");
    Check(reply.Map.ID != "twice", "a map is taken only when it is named once");
}

}  // namespace tarnwick
