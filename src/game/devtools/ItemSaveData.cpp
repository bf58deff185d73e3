/*
 * Keeps a table of feature numbers per weapon id and moves it between a JSON file, memory and a
 * live weapon. Load hands the file's text to Parse, which checks the shape and the float range but
 * not the bounds of each feature. Apply and Refusals check those later, both through Refusal, so a
 * number out of bounds stays in Items and is written again by Save.
 */
#include "game/devtools/ItemSaveData.h"

#include <fmt/format.h>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/Error.h"
#include "engine/base/Paths.h"
#include "game/core/Item.h"

namespace tarnwick {
namespace {

/// Wide enough for any tuning, and far from what would stop a frame.
constexpr ItemSaveData::Bounds kAnyOther{-1e6f, 1e6f};

std::string Refused(std::string_view id, std::string_view feature, const std::string& why) {
    return fmt::format("{} of {}: {}", feature, id, why);
}

}  // namespace

ItemSaveData::Bounds ItemSaveData::BoundsOf(std::string_view feature) {
    // Both ends are allowed values, and a third entry of true asks for a whole number. With
    // std::less<>, find takes the string_view without building a string.
    static const std::map<std::string, Bounds, std::less<>> kBounds = {
        {"DAM", {0, 10000}},      {"grainDmg", {0, 10000}}, {"grainNum", {1, 100, true}},
        {"CAP", {1, 1000, true}}, {"QT", {1, 100, true}},   {"FR", {0.1f, 100}},
        {"HR", {0.1f, 100}},      {"RCH", {0.1f, 1000}},    {"ACC", {1, 10}},
        {"RT", {0, 60}},          {"PT", {0, 60}},          {"AR", {0, 20}},
        {"ER", {0, 100}},         {"ET", {0, 60}},          {"FD", {0, 60}},
        {"FS", {1, 1000}},        {"drag", {0, 100}},       {"bounciness", {0, 1}},
    };
    const auto found = kBounds.find(feature);
    return found != kBounds.end() ? found->second : kAnyOther;
}

std::optional<std::string> ItemSaveData::Refusal(std::string_view feature, float value) {
    const Bounds bounds = BoundsOf(feature);
    // For grainNum, 2.5 truncates to 2 and is refused, while 100 passes as the upper end.
    const bool isWhole = !bounds.IsWhole || std::trunc(value) == value;
    if (std::isfinite(value) && value >= bounds.Least && value <= bounds.Most && isWhole) return std::nullopt;
    return fmt::format("{} takes {} from {} to {}, not {}", feature, bounds.IsWhole ? "a whole number" : "a number",
                       bounds.Least, bounds.Most, value);
}

void ItemSaveData::Set(const std::string& id, const std::string& feature, float value) {
    Items[id][feature] = value;
}

std::vector<std::string> ItemSaveData::Apply(ItemWeapon& item) const {
    std::vector<std::string> refused;
    const auto entry = Items.find(item.Id);
    if (entry == Items.end()) return refused;
    for (const auto& [code, value] : entry->second) {
        // A refused number leaves the weapon's feature untouched and the loop goes on, so one bad
        // entry does not hold back the others.
        if (const auto why = Refusal(code, value)) {
            refused.push_back(Refused(item.Id, code, *why));
        } else {
            (*item.Features)[code] = value;
        }
    }
    return refused;
}

std::vector<std::string> ItemSaveData::Refusals() const {
    std::vector<std::string> refused;
    for (const auto& [id, features] : Items) {
        for (const auto& [code, value] : features) {
            if (const auto why = Refusal(code, value)) refused.push_back(Refused(id, code, *why));
        }
    }
    return refused;
}

ItemSaveData ItemSaveData::Parse(std::string_view json) {
    // With false as the last argument, bad syntax gives a discarded value instead of an exception.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded()) throw Error("it is not JSON");
    if (!root.is_object()) throw Error("it is not an object of weapons");
    ItemSaveData data;
    for (const auto& [id, features] : root.items()) {
        if (!features.is_object()) throw Error("\"{}\" is not an object of features", id);
        // Made before the inner loop, so an id with an empty object keeps its entry.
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
        // The float widens to a double, so 0.1f is written with extra digits, and Parse narrows it
        // to the same float.
        for (const auto& [code, value] : features) item[code] = value;
    }
    return root.dump(2);
}

ItemSaveData ItemSaveData::Load(const std::filesystem::path& file) {
    std::error_code error;
    // Only a file known to be absent gives an empty table. When the lookup itself fails, reading
    // goes on and reports the failure; an empty table returned here could later be saved over the
    // stored overrides.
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
