#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/backend/BattleModes.h"

namespace tarnwick {

class BattlePlayerModel;
class FieldVisitor;

/// One team. Totals are summed from the battle object's records when they are asked for, plus what departed
/// players had.
struct BattleTeamModel {
    int Id = 0;
    int Left = 0;
    int SavedKills = 0;
    int SavedScores = 0;
    int SavedDeaths = 0;
    /// Capture-point points, or flag captures.
    int PointFlagPoints = 0;

    /// The records of the battle object whose TeamId is Id.
    std::vector<std::shared_ptr<BattlePlayerModel>> Models() const;
    /// Those of Models whose players are in play in this round (BattleController::IsInRound): the totals count only
    /// these, so a player who sits a round out brings nothing of the last one to it.
    std::vector<std::shared_ptr<BattlePlayerModel>> RoundModels() const;
    int TotalKills() const;
    int TotalScores() const;
    int TotalDeaths() const;
    int VictoryPoints() const;

    void RemovePlayer(const BattlePlayerModel& model);
    void Reset();
    void Fields(FieldVisitor& field);
};

/// The teams of one room, which the master publishes as the room property "teams". Modes without teams have none,
/// and each player's TeamId is its own actor number.
struct BattleTeamsModel {
    std::optional<std::vector<BattleTeamModel>> Teams;
    BattleModeInfo Mode;
    int ModeId = 0;

    void Init(const BattleModeInfo& mode);
    /// The team for a joining player, from the battle object's records.
    int TeamIdGet(const BattlePlayerModel& model) const;
    /// The team that a player who has chosen one should keep. Two players who join at once may both choose from
    /// records that lack the other's team; when the records then show the player's team two or more ahead of the
    /// other and the player is the last to have joined it (the highest actor number there), the result is the other
    /// team. Every client sees the same records, so only one of the pair moves. Otherwise the player's own TeamId.
    int TeamIdRecheck(const BattlePlayerModel& model) const;
    /// Null without teams, for 0 and past the count. Throws for a negative id.
    BattleTeamModel* TeamGet(int teamId);
    void RemovePlayer(const BattlePlayerModel& model);
    void Reset();

    /// The text of the room property.
    std::string ToText();
    /// Null for an absent, empty or undecodable text, or one that names no known mode.
    static std::optional<BattleTeamsModel> FromText(const std::string& text);

    void Fields(FieldVisitor& field);
};

}  // namespace tarnwick
