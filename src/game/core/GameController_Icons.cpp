/*
 * Finds the sprites for chips and daily quests in the icon lists linked to the root object. Chip
 * quality and target index their lists directly, while weapon types and quests are first turned
 * into a word that is looked up among the sprite names.
 */
#include "game/core/GameController.h"
#include "game/core/Sequences.h"

namespace tarnwick {
namespace {

// The words are parts of sprite names and not the enum's own names: Rifle gives "sniper" and Heavy
// gives "explosion".
std::string_view IconWord(WeaponType type) {
    switch (type) {
        case WeaponType::Pistol: return "pistol";
        case WeaponType::Shotgun: return "shotgun";
        case WeaponType::Machine: return "machine";
        case WeaponType::Assault: return "assault";
        case WeaponType::Rifle: return "sniper";
        case WeaponType::Heavy: return "explosion";
        default: throw Error("Unknown chip weapon type {0}", EnumName(type));
    }
}

}  // namespace

std::array<GameController::SpriteRef, 3> GameController::ChipIconsGet(const Chip& chip) const {
    const std::string_view word = IconWord(chip.WeaponType);
    // Both lists must be in the order of their enums; at() throws if a value lies past the end.
    return {ChipQualityIcons.at(static_cast<size_t>(chip.Quality)),
            ChipTargetIcons.at(static_cast<size_t>(chip.Target)),
            Single(ChipWeaponTypeIcons, fmt::format("chip icon for {}", word),
                   [word](const SpriteRef& icon) { return icon->Name.find(word) != std::string::npos; })};
}

std::string GameController::DailyQuestIconNameGet(DailyQuestType type) {
    // The order must follow DailyQuestType: value 1 gives "headshots". A value of 14 or more gets
    // an empty name.
    constexpr std::array kNames = {"kills",     "headshots", "damage-gr", "bullets",   "armor",
                                   "medics",    "games",     "wins",      "damage-me", "damage-pi",
                                   "damage-st", "damage-av", "damage-sn", "damage-he"};
    const auto index = static_cast<size_t>(type);
    return index < kNames.size() ? kNames[index] : "";
}

GameController::SpriteRef GameController::DailyQuestIconGet(DailyQuestType type) const {
    const std::string name = DailyQuestIconNameGet(type);
    const SpriteRef* icon =
        SingleOrNull(DailyQuestIcons, "quest icon " + name, [&name](const SpriteRef& s) { return s->Name == name; });
    // A quest without a matching sprite gets a null reference, so callers must check it.
    return icon ? *icon : nullptr;
}

}  // namespace tarnwick
