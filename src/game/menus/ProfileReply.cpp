#include "game/menus/ProfileReply.h"

namespace tarnwick {
namespace {

/// A text member as text, a number as its decimal text, anything else as empty.
std::string TextOf(const nlohmann::json& data, std::string_view key) {
    if (!data.is_object()) return {};
    const auto found = data.find(key);
    if (found == data.end()) return {};
    if (found->is_string()) return found->get<std::string>();
    // The writer's own text keeps every digit of an integer of any size.
    if (found->is_number()) return found->dump();
    return {};
}

std::optional<std::string> OptionalTextOf(const nlohmann::json& data, std::string_view key) {
    std::string text = TextOf(data, key);
    if (text.empty()) return std::nullopt;
    return text;
}

bool FlagOf(const nlohmann::json& data, std::string_view key) {
    if (!data.is_object()) return false;
    const auto found = data.find(key);
    return found != data.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace

ProfileReply ProfileReply::Read(const nlohmann::json& data) {
    ProfileReply read{.Id = TextOf(data, "id"),
                      .Name = TextOf(data, "name"),
                      .Level = TextOf(data, "level"),
                      .ClanId = OptionalTextOf(data, "clanId"),
                      .IsFriend = FlagOf(data, "isFriend"),
                      .CanBeFriend = FlagOf(data, "canBeFriend")};
    const auto inventory = data.is_object() ? data.find("inventory") : data.end();
    if (inventory != data.end()) {
        read.Armor = OptionalTextOf(*inventory, "armor");
        read.Skin = OptionalTextOf(*inventory, "skin");
        read.Weapon = OptionalTextOf(*inventory, "weapon");
    }
    return read;
}

}  // namespace tarnwick
