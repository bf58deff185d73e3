#include "engine/base/Error.h"
#include "fuzz/Fuzzer.h"
#include "game/core/SaveData.h"
#include "game/core/SaveDataManager.h"
#include "game/devtools/ItemSaveData.h"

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

}  // namespace

/// The first byte chooses the file of the profile: the sign-in record, the settings or the weapon overrides.
void Fuzz(std::string_view input) {
    if (input.empty()) return;
    const int choice = static_cast<std::uint8_t>(input[0]) % 3;
    input.remove_prefix(1);
    if (choice == 0) Load<SaveData>(input);
    if (choice == 1) Load<Settings>(input);
    if (choice == 2) LoadOverrides(input);
}

}  // namespace tarnwick
