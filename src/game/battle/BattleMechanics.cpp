/*
 * Computes shot damage, spread angles and score awards from the records passed in, with no state
 * between calls apart from the battle mode read from BattleController. A kill score is a base
 * multiplied by its factors, plus flat bonuses, rounded once at the end. Each scoring step reports
 * its actions as it computes its share, so the order of the calls is also the order in which the
 * callback hears of them. Objective and assist scores are fixed values.
 */
#include "game/battle/BattleMechanics.h"

#include <array>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Math.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/core/Consts.h"
#include "game/core/Item.h"

namespace tarnwick {
namespace {

constexpr float kHeadshotFactor = 1.5f;
constexpr float kBerserkHealth = 0.05f;
constexpr float kBerserkFactor = 1.1f;
constexpr float kComboFactor = 1.1f;
constexpr float kMultipleKillFactor = 1.2f;
constexpr int kRevengeBonus = 20;
constexpr int kAvengeFriendBonus = 15;
constexpr double kAvengeWindow = 5;
constexpr float kKillScore = 100;
constexpr float kHeadshotKillScore = 130;

using Spread = std::array<float, 10>;
// Entry 0 belongs to accuracy 1 and entry 9 to accuracy 10, so a higher accuracy gives a narrower
// spread.
constexpr Spread kShotgunSpread = {22, 20, 18, 16, 14, 12, 10, 8, 6, 4};
constexpr Spread kMachineSpread = {8, 5, 3.5f, 2, 1, 0.7f, 0.5f, 0.3f, 0.2f, 0.1f};
constexpr Spread kAssaultSpread = {5, 3.5f, 2, 1, 0.7f, 0.5f, 0.3f, 0.2f, 0.1f, 0};

// In the default rounding mode a tie goes to the even neighbour: 110.5 gives 110 and 111.5 gives
// 112.
int RoundEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

bool HasKilled(const BattlePlayerModel& victim, int actorId) {
    return std::ranges::any_of(victim.KillHistory,
                               [&](const KillHistoryItem& kill) { return kill.ActorId == actorId; });
}

// The window is strict: a kill exactly 5 seconds old no longer counts.
bool HasKilledFriend(const BattlePlayerModel& victim, int teamId, double now) {
    return std::ranges::any_of(victim.KillHistory, [&](const KillHistoryItem& kill) {
        return kill.TeamId == teamId && now - kill.Time < kAvengeWindow;
    });
}

void Report(const BattleMechanics::ActionCallback& action, BattleActions what) {
    // The callback is optional; calling an empty std::function would throw.
    if (action) action(what);
}

/// ComboKill once per recent kill; returns the factor.
float Combo(const BattlePlayerModel& shooter, const BattleMechanics::ActionCallback& action, double now) {
    const int recent = shooter.KillsIn30Seconds(now);
    for (int i = 0; i < recent; ++i) Report(action, BattleActions::ComboKill);
    // No recent kills give a factor of 1 and no report; two give 1.1 * 1.1 = 1.21.
    return std::pow(kComboFactor, static_cast<float>(recent));
}

// Revenge has no time limit here, unlike AvengeFriend. Both can apply to one victim, which gives
// 20 + 15 = 35.
int Bonus(const BattlePlayerModel& shooter, const BattlePlayerModel& victim,
          const BattleMechanics::ActionCallback& action, double now) {
    int bonus = 0;
    if (HasKilled(victim, shooter.ActorId)) {
        Report(action, BattleActions::Revenge);
        bonus += kRevengeBonus;
    }
    if (BattleController::ModeInfo.IsTeamModeNotDuel() && HasKilledFriend(victim, shooter.TeamId, now)) {
        Report(action, BattleActions::AvengeFriend);
        bonus += kAvengeFriendBonus;
    }
    return bonus;
}

int Fixed(int score, BattleActions what, const BattleMechanics::ActionCallback& action) {
    Report(action, what);
    return score;
}

}  // namespace

int BattleMechanics::CalcDamage(const BattlePlayerModel& shooter, const BattlePlayerModel& target, bool headshot) {
    if (!shooter.Weapon) throw Error("The shooter {} has no weapon", shooter.ActorId);
    // Each stage rounds down before the next one multiplies, so the order affects the result. A
    // headshot with a weapon damage of 25 gives 37.5, and the buffs start from 37.
    int damage = static_cast<int>(std::floor((headshot ? kHeadshotFactor : 1.f) * shooter.Weapon->Damage()));
    if (shooter.StarterBuff) damage = static_cast<int>(std::floor((Consts::StartBuffDamage() + 1) * damage));
    if (target.StarterBuff) damage = static_cast<int>(std::floor((Consts::StartBuffArmor() + 1) * damage));
    return damage;
}

float BattleMechanics::AngleAccuracyGet(WeaponType type, float accuracy) {
    const Spread* table = type == WeaponType::Shotgun   ? &kShotgunSpread
                          : type == WeaponType::Machine ? &kMachineSpread
                          : type == WeaponType::Assault ? &kAssaultSpread
                                                        : nullptr;
    // Other weapon types have no spread, and their accuracy is not checked.
    if (!table) return 0;
    // The fraction is dropped: a shotgun at 3.9 uses the entry for 3, which is 18 degrees.
    const int a = static_cast<int>(accuracy);
    if (a < 1 || a > static_cast<int>(table->size()) || !std::isfinite(accuracy)) {
        throw Error("Wrong accuracy: {}", accuracy);
    }
    return (*table)[a - 1];
}

int BattleMechanics::ScoresForHitGet(const BattlePlayerModel&, const BattlePlayerModel&, bool, const ActionCallback&) {
    return 0;
}

int BattleMechanics::ScoresForKillGet(const BattlePlayerModel& shooter, const BattlePlayerModel& victim, bool headshot,
                                      const ActionCallback& action, double now) {
    // Killing oneself scores nothing and reports nothing.
    if (shooter.ActorId == victim.ActorId) return 0;
    float m = 1;
    if (static_cast<float>(shooter.Health) / static_cast<float>(shooter.MaxHealth) <= kBerserkHealth) {
        Report(action, BattleActions::Berserk);
        // Berserk replaces the Kill or HeadshotKill report, but a headshot still has the higher
        // base below.
        m = kBerserkFactor;
    } else {
        Report(action, headshot ? BattleActions::HeadshotKill : BattleActions::Kill);
    }
    const float c = Combo(shooter, action, now);
    // Combo and Bonus run as separate statements because both report; inside one sum their order
    // would be unspecified.
    const int bonus = Bonus(shooter, victim, action, now);
    const float b = headshot ? kHeadshotKillScore : kKillScore;
    // The bonus is added after the factors, so they don't scale it. A berserk headshot with one
    // recent kill and a revenge gives 130 * 1.1 * 1.1 + 20 = 177.3, hence 177.
    return RoundEven(b * (m * c) + static_cast<float>(bonus));
}

int BattleMechanics::ScoresForMultipleKills(const BattlePlayerModel& shooter,
                                            const std::vector<const BattlePlayerModel*>& victims,
                                            const ActionCallback& action, double now) {
    // Three victims without a combo give 1.2^3 * 100 = 172.8, hence 173. Headshots and berserk
    // play no part here.
    const float p =
        static_cast<float>(std::pow(static_cast<double>(kMultipleKillFactor), static_cast<double>(victims.size())));
    Report(action, BattleActions::MultipleKill);
    const float c = Combo(shooter, action, now);
    int bonus = 0;
    // Bonuses count per victim, so Revenge and AvengeFriend can be reported several times, while
    // MultipleKill is reported once. The pointers must not be null.
    for (const BattlePlayerModel* victim : victims) bonus += Bonus(shooter, *victim, action, now);
    return RoundEven((c * p) * kKillScore + static_cast<float>(bonus));
}

int BattleMechanics::ScoresForCapturePoint(const ActionCallback& action) {
    return Fixed(ScoresForCapturePointValue, BattleActions::CapturePoint, action);
}
int BattleMechanics::ScoresForReCapturePoint(const ActionCallback& action) {
    return Fixed(ScoresForReCapturePointValue, BattleActions::ReCapturePoint, action);
}
int BattleMechanics::ScoresForDefendPoint(const ActionCallback& action) {
    return Fixed(ScoresForDefendPointValue, BattleActions::DefenderPoint, action);
}
int BattleMechanics::ScoresForAssist(const ActionCallback& action) {
    return Fixed(ScoresForAssistValue, BattleActions::Assist, action);
}
int BattleMechanics::ScoresForCaptureFlag(const ActionCallback& action) {
    return Fixed(ScoresForCaptureFlagValue, BattleActions::CaptureFlag, action);
}
int BattleMechanics::ScoresForReturnFlag(const ActionCallback& action) {
    return Fixed(ScoresForReturnFlagValue, BattleActions::DefenderFlag, action);
}
int BattleMechanics::ScoresFoAssistFlag(const ActionCallback& action) {
    return Fixed(ScoresFoAssistFlagValue, BattleActions::FlagAssist, action);
}

}  // namespace tarnwick
