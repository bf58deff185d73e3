#include "game/devtools/ItemSaveData.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/Error.h"
#include "engine/base/Paths.h"
#include "game/core/Item.h"

namespace tarnwick {

void ItemSaveData::Set(const std::string& id, const std::string& feature, float value) {
    Items[id][feature] = value;
}

void ItemSaveData::Apply(ItemWeapon& item) const {
    const auto entry = Items.find(item.Id);
    if (entry == Items.end()) return;
    for (const auto& [code, value] : entry->second) (*item.Features)[code] = value;
}

ItemSaveData ItemSaveData::Parse(std::string_view json) {
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded()) throw Error("it is not JSON");
    if (!root.is_object()) throw Error("it is not an object of weapons");
    ItemSaveData data;
    for (const auto& [id, features] : root.items()) {
        if (!features.is_object()) throw Error("\"{}\" is not an object of features", id);
        Features& stored = data.Items[id];
        for (const auto& [code, value] : features.items()) {
            // A float holds what is kept, so a number beyond its range would come back as infinity.
            if (!value.is_number() || !(std::abs(value.get<double>()) <= std::numeric_limits<float>::max())) {
                throw Error("\"{}\" of \"{}\" is not a number", code, id);
            }
            stored[code] = value.get<float>();
        }
    }
    return data;
}

std::string ItemSaveData::ToJson() const {
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [id, features] : Items) {
        nlohmann::json& item = root[id] = nlohmann::json::object();
        for (const auto& [code, value] : features) item[code] = value;
    }
    return root.dump(2);
}

ItemSaveData ItemSaveData::Load(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error) && !error) return {};
    try {
        return Parse(ReadFile(file));
    } catch (const std::exception& fault) {
        throw Error("The weapon overrides {} cannot be read, and are left as they are: {}", file.string(),
                    fault.what());
    }
}

void ItemSaveData::Save(const std::filesystem::path& file) const {
    WriteFileAtomically(file, ToJson());
}

}  // namespace tarnwick
