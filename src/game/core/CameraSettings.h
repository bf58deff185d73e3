#pragma once

#include <map>

#include "engine/base/Math.h"
#include "game/backend/Enums.h"

namespace tarnwick {

class Map;

/// How the first-person view is set up for one class of weapon.
struct CameraSettings {
    static std::map<ItemCamera, CameraSettings> Dictionary;
    /// Replaces Dictionary from the game data's "camera" section.
    static void Parse(const Map& pData);

    // Of the weapon camera.
    Vector3 Position;
    Vector3 EulerAngles;
    float FOV = 0;

    float FOVWorld = 0;
};

}  // namespace tarnwick
