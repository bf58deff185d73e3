/*
 * Small calculations for the battle displays, each depending on its arguments alone, so that they
 * can be used and tested without a running battle.
 */
#include "game/battle_ui/BattleUiRules.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Text.h"
#include "game/backend/BattleModes.h"

namespace tarnwick {

std::string FormatClock(float seconds) {
    const int whole = static_cast<int>(seconds);
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

int DeathmatchRank(std::vector<int> scores, int own) {
    std::ranges::sort(scores, std::greater<>());
    const auto place = std::ranges::find(scores, own);
    // Scores 50, 30, 30, 10: an own 30 is first found at index 1 and ranks 2, and 10 ranks 4.
    return place == scores.end() ? 0 : 1 + static_cast<int>(place - scores.begin());
}

float ReticleSize(float dispersionRatio) {
    return dispersionRatio * 13.2f + 33.0f;
}

std::optional<float> CooldownFill(float since, float reloadTime) {
    // At exactly the reload time the fill is 0, not none. One second into a reload of 4 gives
    // 0.75.
    if (reloadTime < since) return std::nullopt;
    return 1 - since / reloadTime;
}

std::string KillIconKey(WeaponType type, bool isSelf) {
    if (isSelf) return "suicide";
    switch (type) {
        case WeaponType::Rifle:
        case WeaponType::Special: return "sniper";
        case WeaponType::Heavy: return "rocketlauncher";
        default: return ToLower(EnumName(type));
    }
}

std::optional<size_t> FindSpriteContaining(std::span<const std::string> names, std::string_view key) {
    std::optional<size_t> found;
    // Goes on after a hit, since only a full pass can tell that the key is ambiguous.
    for (size_t index = 0; index < names.size(); ++index) {
        if (names[index].find(key) == std::string::npos) continue;
        if (found) throw Error("More than one picture's name contains \"{}\"", key);
        found = index;
    }
    return found;
}

int VictoryOver(BattleMode mode, int ownScores, int otherScores, int ownPoints, int otherPoints) {
    if (ownPoints != otherPoints) return ownPoints > otherPoints ? 1 : -1;
    // At 2:2 points, scores of 40:30 win CaptureFlag but leave a mode without objectives drawn.
    if ((mode == BattleMode::CaptureFlag || mode == BattleMode::CapturePoint) && ownScores != otherScores) {
        return ownScores > otherScores ? 1 : -1;
    }
    return 0;
}

std::string MedalSpriteName(BattleActions action, int killsIn30Seconds) {
    // 3 kills give "mp2"; 7 or more stay at "mp6".
    if (action == BattleActions::MultipleKill) return "mp" + std::to_string(std::min(6, killsIn30Seconds - 1));
    return ToLower(EnumName(action));
}

}  // namespace tarnwick
