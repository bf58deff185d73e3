/*
 * Adds up each team's results and decides which team a player belongs to. A team stores only what
 * departed players left behind; the rest is read from the battle object's records at each call, so
 * totals follow those records without being updated. Init sets the mode and creates the teams, on
 * which the choice of a team and the lookup by id depend. ToText and FromText carry the teams as
 * JSON, with the mode reduced to its number.
 */
#include "game/battle/BattleTeamsModel.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "game/backend/RecordJson.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"

namespace tarnwick {

std::vector<std::shared_ptr<BattlePlayerModel>> BattleTeamModel::Models() const {
    std::vector<std::shared_ptr<BattlePlayerModel>> models;
    if (!BattleController::Instance) return models;
    for (const auto& [actor, model] : BattleController::Instance->PlayerModels) {
        if (model && model->TeamId == Id) models.push_back(model);
    }
    return models;
}

std::vector<std::shared_ptr<BattlePlayerModel>> BattleTeamModel::RoundModels() const {
    std::vector<std::shared_ptr<BattlePlayerModel>> models = Models();
    // Instance is dereferenced without a test here because the predicate runs only for records
    // that Models found, and Models returns none without a battle object.
    std::erase_if(models, [](const auto& model) { return !BattleController::Instance->IsInRound(model->ActorId); });
    return models;
}

int BattleTeamModel::TotalKills() const {
    int total = SavedKills;
    for (const auto& model : RoundModels()) total += model->Kills;
    return total;
}

int BattleTeamModel::TotalScores() const {
    int total = SavedScores;
    for (const auto& model : RoundModels()) total += model->Scores;
    return total;
}

int BattleTeamModel::TotalDeaths() const {
    int total = SavedDeaths;
    for (const auto& model : RoundModels()) total += model->Deaths;
    return total;
}

int BattleTeamModel::VictoryPoints() const {
    switch (BattleController::ModeInfo.Mode) {
        case BattleMode::Team:
        case BattleMode::Duel: return TotalKills();
        case BattleMode::CaptureFlag:
        case BattleMode::CapturePoint: return PointFlagPoints;
        default: return TotalScores();
    }
}

// Moves the player's results into the saved sums. The record must then drop out of RoundModels, or
// the totals would count it twice.
void BattleTeamModel::RemovePlayer(const BattlePlayerModel& model) {
    ++Left;
    SavedKills += model.Kills;
    SavedScores += model.Scores;
    SavedDeaths += model.Deaths;
}

void BattleTeamModel::Reset() {
    PointFlagPoints = SavedScores = SavedDeaths = Left = SavedKills = 0;
}

void BattleTeamModel::Fields(FieldVisitor& field) {
    field("Id", Id);
    field("Left", Left);
    field("SavedKills", SavedKills);
    field("SavedScores", SavedScores);
    field("SavedDeaths", SavedDeaths);
    field("PointFlagPoints", PointFlagPoints);
    field.Computed("VictoryPoints", VictoryPoints());
}

void BattleTeamsModel::Init(const BattleModeInfo& mode) {
    Mode = mode;
    ModeId = static_cast<int>(mode.Mode);
    if (mode.IsTeamMode()) {
        // The ids start at 1 and follow the positions, because TeamGet finds a team at index id -
        // 1.
        Teams = std::vector<BattleTeamModel>{{.Id = 1}, {.Id = 2}};
    } else {
        Teams.reset();
    }
}

int BattleTeamsModel::TeamIdGet(const BattlePlayerModel& model) const {
    if (!Mode.IsTeamMode()) return model.ActorId;
    if (!Teams || Teams->size() < 2) throw Error("A team mode without two teams");
    const auto first = (*Teams)[0].Models(), second = (*Teams)[1].Models();
    // The smaller team gets the player: 3 against 2 gives team 2. At equal size the lower score
    // sum decides, so 120 against 90 also gives 2. A full tie, such as two empty teams, gives 1.
    if (first.size() != second.size()) return first.size() > second.size() ? 2 : 1;
    const auto sum = [](const auto& models) {
        int total = 0;
        for (const auto& record : models) total += record->Scores;
        return total;
    };
    return sum(first) > sum(second) ? 2 : 1;
}

int BattleTeamsModel::TeamIdRecheck(const BattlePlayerModel& model) const {
    if (!Mode.IsTeamMode() || !Teams || Teams->size() != 2 || (model.TeamId != 1 && model.TeamId != 2)) {
        return model.TeamId;
    }
    const int other = model.TeamId == 1 ? 2 : 1;
    const auto own = (*Teams)[model.TeamId - 1].Models(), others = (*Teams)[other - 1].Models();
    // A lead of one is left alone: 2 against 1 stays. At 3 against 1, with actors 2, 4 and 5 in
    // the larger team, actor 5 moves and the teams become even, while 2 and 4 find a higher number
    // and stay.
    if (own.size() < others.size() + 2) return model.TeamId;
    const bool isLast = std::ranges::all_of(own, [&](const auto& record) { return record->ActorId <= model.ActorId; });
    return isLast ? other : model.TeamId;
}

// The pointer refers into Teams, so it must not be kept across an Init, which replaces the vector.
BattleTeamModel* BattleTeamsModel::TeamGet(int teamId) {
    if (teamId < 0) throw Error("No team has the id {}", teamId);
    if (!Teams || teamId == 0 || teamId > static_cast<int>(Teams->size())) return nullptr;
    return &(*Teams)[teamId - 1];
}

void BattleTeamsModel::RemovePlayer(const BattlePlayerModel& model) {
    // A negative id is dropped here because TeamGet would throw for it.
    if (model.TeamId < 0) return;
    if (BattleTeamModel* team = TeamGet(model.TeamId)) team->RemovePlayer(model);
}

void BattleTeamsModel::Reset() {
    if (!Teams) return;
    for (BattleTeamModel& team : *Teams) team.Reset();
}

std::string BattleTeamsModel::ToText() {
    ModeId = static_cast<int>(Mode.Mode);
    return ToJson(*this, true, true);
}

std::optional<BattleTeamsModel> BattleTeamsModel::FromText(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        auto teams = FromJson<BattleTeamsModel>(text);
        // The text holds only ModeId, so the full mode is looked up again; the team methods depend
        // on Mode.
        const auto mode = std::ranges::find_if(BattleModeInfo::Modes, [&](const BattleModeInfo& info) {
            return static_cast<int>(info.Mode) == teams.ModeId;
        });
        if (mode == BattleModeInfo::Modes.end()) return std::nullopt;
        teams.Mode = *mode;
        // A team mode's record that lacks a team, or numbers them otherwise, is not the master's.
        if (teams.Mode.IsTeamMode()) {
            if (!teams.Teams || teams.Teams->size() != 2 || (*teams.Teams)[0].Id != 1 || (*teams.Teams)[1].Id != 2) {
                return std::nullopt;
            }
        }
        return teams;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void BattleTeamsModel::Fields(FieldVisitor& field) {
    field("Teams", Teams);
    field("ModeId", ModeId);
}

}  // namespace tarnwick
