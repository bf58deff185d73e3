#pragma once

#include <functional>
#include <vector>

#include "game/backend/Enums.h"
#include "game/battle/BattleEnums.h"

namespace tarnwick {

class BattlePlayerModel;

/// The damage, spread and score rules. They read records and change nothing; every scoring rule reports the actions
/// that it grants through `action`, once per action and in a fixed order.
struct BattleMechanics {
    using ActionCallback = std::function<void(BattleActions)>;

    static constexpr int ScoresForCapturePointValue = 100;
    static constexpr int ScoresForReCapturePointValue = 110;
    static constexpr int ScoresForDefendPointValue = 50;
    static constexpr int ScoresForAssistValue = 20;
    static constexpr int ScoresForCaptureFlagValue = 100;
    static constexpr int ScoresForReturnFlagValue = 50;
    static constexpr int ScoresFoAssistFlagValue = 50;

    /// Of one shot of the shooter's current weapon. Throws when the shooter has none.
    static int CalcDamage(const BattlePlayerModel& shooter, const BattlePlayerModel& target, bool headshot);
    /// Degrees. Throws "Wrong accuracy: ..." for a shotgun, machine or assault weapon outside 1 to 10.
    static float AngleAccuracyGet(WeaponType type, float accuracy);

    static int ScoresForHitGet(const BattlePlayerModel& shooter, const BattlePlayerModel& target, bool headshot,
                               const ActionCallback& action);
    /// `victim` is the scoring client's copy. `now` is that client's game time in seconds.
    static int ScoresForKillGet(const BattlePlayerModel& shooter, const BattlePlayerModel& victim, bool headshot,
                                const ActionCallback& action, double now);
    /// For two or more victims of one explosion.
    static int ScoresForMultipleKills(const BattlePlayerModel& shooter,
                                      const std::vector<const BattlePlayerModel*>& victims,
                                      const ActionCallback& action, double now);

    static int ScoresForCapturePoint(const ActionCallback& action);
    static int ScoresForReCapturePoint(const ActionCallback& action);
    static int ScoresForDefendPoint(const ActionCallback& action);
    static int ScoresForAssist(const ActionCallback& action);
    static int ScoresForCaptureFlag(const ActionCallback& action);
    static int ScoresForReturnFlag(const ActionCallback& action);
    static int ScoresFoAssistFlag(const ActionCallback& action);
};

}  // namespace tarnwick
