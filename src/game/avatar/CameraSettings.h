#pragma once

#include <map>

#include "engine/base/Math.h"
#include "game/backend/Enums.h"

namespace tarnwick {

class Map;

/// How the cameras are set up for a kind of weapon.
struct CameraSettings {
    /// Of the weapon camera, below the main one.
    Vector3 Position{0};
    Vector3 EulerAngles{0};
    float FOV = 0;
    float FOVWorld = 0;

    static std::map<ItemCamera, CameraSettings> Dictionary;

    /// Replaces the table with the game data's "camera" section. Throws for an id that is no ItemCamera.
    static void Parse(const Map& pData);
    /// Throws when the table has none.
    static const CameraSettings& Of(ItemCamera camera);
};

}  // namespace tarnwick
