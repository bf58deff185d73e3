#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tarnwick {

/// The backend's reply about another player, for the friends screen's profile page. It is read leniently, as the
/// page shows whatever it can: a member that is missing or of another kind reads as empty, a number as its text.
struct ProfileReply {
    std::string Id, Name, Level;
    /// None when the player is in no clan.
    std::optional<std::string> ClanId;
    bool IsFriend = false, CanBeFriend = false;
    /// Item ids of what the player wears and holds; none when the reply names none.
    std::optional<std::string> Armor, Skin, Weapon;

    /// Never throws for any JSON value.
    static ProfileReply Read(const nlohmann::json& data);
};

}  // namespace tarnwick
