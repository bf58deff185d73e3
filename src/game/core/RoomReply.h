#pragma once

#include <nlohmann/json.hpp>

#include "game/backend/BattleModes.h"

namespace tarnwick {

/// The backend's answer to a room request: the room to join and the map that it is played on.
struct RoomReply {
    std::string RoomId;
    MapInfo Map;

    /// Throws Error unless the reply is an object with a non-empty "roomId" text and a "mapId" text that names exactly
    /// one real map of `maps` (the stand-in for any map is none).
    static RoomReply Read(const nlohmann::json& reply, const std::vector<MapInfo>& maps);
};

}  // namespace tarnwick
