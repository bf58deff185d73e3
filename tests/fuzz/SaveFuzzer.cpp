#include <nlohmann/json.hpp>

#include "engine/base/Error.h"
#include "engine/base/Paths.h"
#include "engine/scene/World.h"
#include "fuzz/Fuzzer.h"
#include "game/core/LaunchOptions.h"
#include "game/core/Profile.h"
#include "game/core/SaveData.h"
#include "game/core/SaveDataManager.h"
#include "game/devtools/ItemSaveData.h"
#include "support/TemporaryFolder.h"

namespace tarnwick {
namespace {

/// A record that loads is saved as a file that loads back to the same file.
template <class T>
void Load(std::string_view file) {
    const std::optional<T> loaded = SaveDataManager::FromBytes<T>(file);
    if (!loaded) return;
    const std::string saved = SaveDataManager::SaveToBytes(*loaded);
    const std::optional<T> again = SaveDataManager::FromBytes<T>(saved);
    Check(again.has_value(), "what was saved loads");
    Check(SaveDataManager::SaveToBytes(*again) == saved, "what was saved loads back the same");
}

void LoadOverrides(std::string_view file) {
    ItemSaveData loaded;
    try {
        loaded = ItemSaveData::Parse(file);
    } catch (const Error&) {
        return;
    }
    const std::string saved = loaded.ToJson();
    Check(ItemSaveData::Parse(saved).ToJson() == saved, "the weapon overrides load back the same");
}

/// The device's id goes into the sign-in's JSON.
void LoadDevice(std::string_view file) {
    static const TemporaryFolder data;
    const std::filesystem::path device = data.Path() / "profiles/default/device";
    std::filesystem::create_directories(device.parent_path());
    WriteFileAtomically(device, file);
    World world;
    world.Get<LaunchOptions>().DataFolder = data.Path();
    const std::string id = world.Get<Profile>().DeviceUniqueIdentifier();
    Check(!id.empty(), "a device has an id");
    try {
        static_cast<void>(nlohmann::json{{"u", id}}.dump());
    } catch (const nlohmann::json::exception&) {
        Check(false, "the id travels in JSON");
    }
}

}  // namespace

/// The first byte chooses the file of the profile: the sign-in record, the settings, the weapon overrides or the
/// device's id.
void Fuzz(std::string_view input) {
    if (input.empty()) return;
    const int choice = static_cast<std::uint8_t>(input[0]) % 4;
    input.remove_prefix(1);
    if (choice == 0) Load<SaveData>(input);
    if (choice == 1) Load<Settings>(input);
    if (choice == 2) LoadOverrides(input);
    if (choice == 3) LoadDevice(input);
}

}  // namespace tarnwick
