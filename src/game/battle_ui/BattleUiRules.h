/// The battle screens' rules, apart from their widgets: the order of a scoreboard and the outcome, the kill feed's
/// picture, the clock, the medals and the reticle.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/backend/Enums.h"
#include "game/battle/BattleEnums.h"

namespace tarnwick {

/// "1:15" for 75 s; whole seconds, truncated.
std::string FormatClock(float seconds);

/// Highest scores first, equal scores by actor number, lowest first. `T` has Scores and ActorId.
template <class T>
std::vector<const T*> RankByScores(std::span<const T> players) {
    std::vector<const T*> ranked;
    for (const T& player : players) ranked.push_back(&player);
    std::ranges::stable_sort(ranked, [](const T* a, const T* b) {
        return a->Scores != b->Scores ? a->Scores > b->Scores : a->ActorId < b->ActorId;
    });
    return ranked;
}

/// 1 + the first place of `own` among `scores` from high to low; equal scores share the better place, and a score
/// that nobody has gives 0.
int DeathmatchRank(std::vector<int> scores, int own);

/// The side of the reticle: 33 units at no spread.
float ReticleSize(float dispersionRatio);

/// The fill of a cooldown `since` seconds after use; none once the reload time has passed.
std::optional<float> CooldownFill(float since, float reloadTime);

/// The part of a kill-feed picture's name that shows the weapon kind; "suicide" for a death by one's own hand.
std::string KillIconKey(WeaponType type, bool isSelf);

/// The one name among `names` that contains `key`, or none. Throws when more than one does.
std::optional<size_t> FindSpriteContaining(std::span<const std::string> names, std::string_view key);

/// 1 the own side won, -1 it lost, 0 a draw. Victory points decide; in the objective modes equal points go to the
/// side with more scores.
int VictoryOver(BattleMode mode, int ownScores, int otherScores, int ownPoints, int otherPoints);

/// The medal's picture name for an action: its name in lower case, and "mp2" to "mp6" for a multiple kill.
std::string MedalSpriteName(BattleActions action, int killsIn30Seconds);

}  // namespace tarnwick
