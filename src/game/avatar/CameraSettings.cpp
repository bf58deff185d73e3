/*
 * Fills one static table from the game data and looks camera setups up in it by kind. Parse has to
 * run before Of, which throws on a missing kind instead of returning a default.
 */
#include "game/avatar/CameraSettings.h"

#include "engine/base/Error.h"
#include "game/backend/Map.h"

namespace tarnwick {

std::map<ItemCamera, CameraSettings> CameraSettings::Dictionary;

void CameraSettings::Parse(const Map& pData) {
    Dictionary.clear();
    for (const Map& entry : pData.Items()) {
        const auto id = entry.Value<ItemCamera>("id");
        if (!IsDefined(id)) throw Error("{} is no kind of camera", static_cast<int>(id));
        const auto number = [&entry](const std::string& key) { return entry.Value<float>(key); };
        // When an id occurs twice, the later entry replaces the earlier one.
        Dictionary[id] = {.Position = {number("positionX"), number("positionY"), number("positionZ")},
                          .EulerAngles = {number("rotationX"), number("rotationY"), number("rotationZ")},
                          .FOV = number("sceneFOV"),
                          .FOVWorld = number("worldFOV")};
    }
}

// The reference points into the table, so it must not be kept across another Parse, which clears
// it.
const CameraSettings& CameraSettings::Of(ItemCamera camera) {
    const auto entry = Dictionary.find(camera);
    if (entry == Dictionary.end()) throw Error("The game data has no camera {}", static_cast<int>(camera));
    return entry->second;
}

}  // namespace tarnwick
