/*
 * Runs a capture point: finds who stands on it, moves its progress and pays its holder. Scan fills
 * ScannedPlayers on a timer and on trigger contacts; OnUpdate narrows that list to the living and
 * passes their teams to PointProgress::Step, which applies the rules of gaining and losing.
 * Clients step their own Progress between updates, and Serialize overwrites it with what the
 * stream brings. Points and events are sent by the master alone, while colour and sound are worked
 * out locally.
 */
#include "game/battle/CapturePoint.h"

#include <algorithm>
#include <map>

#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldTable.h"
#include "game/avatar/BasePlayerController.h"
#include "game/battle/BattleController.h"
#include "game/core/AudioManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(PointController);

// Picks the leading team, derives a rate from its lead, then applies that rate by state. A lone
// player on an untouched point gains 0.2 a second and so captures it in about 5 seconds.
PointProgress::Outcome PointProgress::Step(const std::vector<int>& validTeams, const std::vector<int>& teamIds,
                                           float seconds) {
    Outcome outcome;
    if (validTeams.empty()) {
        // An empty point keeps its holder, and loses what a capture had gained.
        Health = State == PointState::Captured ? MaxHealth : 0;
        return outcome;
    }
    // The largest group leads; of equal groups, the one whose first member the scan found first.
    std::map<int, int> sizes;
    for (const int team : validTeams) ++sizes[team];
    int dominating = validTeams.front();
    for (const int team : validTeams) {
        if (sizes[team] > sizes[dominating]) dominating = team;
    }
    // Only the first listed team besides the leader counts as opposition; if none of its members
    // is here, c is 0.
    const auto other = std::ranges::find_if(teamIds, [&](int id) { return id != dominating; });
    const int a = sizes[dominating];
    const int c = other != teamIds.end() && sizes.contains(*other) ? sizes[*other] : 0;

    float rate = 0;
    // The team that owns the progress keeps the base rate even when opposed: 3 against 1 gives 0.2
    // + 0.02 * 1 = 0.22 a second.
    if (TeamId == dominating) {
        rate = Damage + DamagePerPlayer * static_cast<float>(a - 1 - c);
    } else if (c == 0) {
        rate = Damage + DamagePerPlayer * static_cast<float>(a - 1);
    } else {
        // Without owning the progress, a leader who is opposed gets no base rate: 3 against 1
        // gives 0.02 a second, and 2 against 1 gives 0, a standstill.
        rate = DamagePerPlayer * static_cast<float>(a - 1 - c);
    }
    const float change = rate * seconds;

    if (State == PointState::Neutral) {
        // Progress belongs to one team, so a new leader starts from zero instead of inheriting it.
        if (TeamId != dominating) {
            Health = 0;
            TeamId = dominating;
        }
        Health += change;
        if (Health >= MaxHealth) {
            State = PointState::Captured;
            Health = MaxHealth;
            // The count is read before it is raised, so the first capture after a reset is no
            // recapture.
            outcome = {.Captured = true, .ReCapture = CaptureCount > 0};
            ++CaptureCount;
        }
    } else if (TeamId == dominating) {
        // Whatever a rival had taken off is restored at once when the holder leads again.
        Health = MaxHealth;
    } else {
        // Two equal groups whose attackers the scan found first make a negative rate: the holder's progress stays
        // full rather than growing past it.
        Health = std::min(MaxHealth, Health - change);
        if (Health <= 0) {
            Health = 0;
            // TeamId still names the former holder; the neutral branch replaces it once another
            // team leads a later frame.
            State = PointState::Neutral;
        }
    }
    return outcome;
}

void PointController::Describe(FieldTable& fields) {
    fields("GrayTexture", GrayTexture);
    fields("RedTexture", RedTexture);
    fields("BlueTexture", BlueTexture);
    fields("Renderers", Renderers);
    fields("CaptureClip", CaptureClip);
    fields("LostClip", LostClip);
    fields("PointsIncrement", PointsIncrement);
}

void PointController::OnStart() {
    StartRoutine(scanLoop());
    StartRoutine(incomeLoop());
}

void PointController::ResetPoint() {
    Progress.Health = 0;
    Progress.State = PointState::Neutral;
    Progress.CaptureCount = 0;
    // The point counts as empty until the next scan, even with avatars still standing on it.
    ScannedPlayers.clear();
    _shownState = PointState::Neutral;
}

bool PointController::IsPlayerNear(const BattlePlayerModel& record) const {
    return std::ranges::count(ScannedPlayers, record.ActorId) > 0;
}

bool PointController::IsPlayerCapturing(const BattlePlayerModel& record) const {
    return IsPlayerNear(record) && Progress.State == PointState::Captured && Progress.TeamId != record.TeamId;
}

Color PointController::ColorGet(bool neutralAsCapturing) const {
    const Handle<BattleController>& battle = BattleController::Instance;
    const auto local = battle ? battle->PlayerModel : nullptr;
    if (!local || (Progress.State == PointState::Neutral && !neutralAsCapturing)) return GrayTexture;
    return local->TeamId == Progress.TeamId ? BlueTexture : RedTexture;
}

// Keeps the order of the scan, which Step uses to settle ties.
std::vector<std::shared_ptr<BattlePlayerModel>> PointController::ValidPlayers() const {
    std::vector<std::shared_ptr<BattlePlayerModel>> valid;
    for (const int actor : ScannedPlayers) {
        auto record = BattleController::PlayerModelGet(actor);
        if (record && !record->IsDead() && record->Health > 0) valid.push_back(std::move(record));
    }
    return valid;
}

void PointController::Scan() {
    // The cast has no upper limit, so avatars at any height above the point are found.
    const physics::Ray upwards{GetNode().Position(), kUp};
    const auto hits = GetWorld().Get<physics::Physics>().SphereCastAll(upwards, kScanRadius, physics::kUnlimited,
                                                                       LayerMask::Of({"Player", "Network Player"}));
    ScannedPlayers.clear();
    for (const physics::Hit& hit : hits) {
        if (!hit.Collider) continue;
        const Handle<BasePlayerController> avatar =
            hit.Collider->GetNode().GetComponentInParent<BasePlayerController>();
        const auto record = avatar ? avatar->Model() : nullptr;
        // One avatar can be hit through several colliders; counting it twice would raise its
        // team's rate.
        if (record && !std::ranges::count(ScannedPlayers, record->ActorId)) ScannedPlayers.push_back(record->ActorId);
    }
}

Routine PointController::scanLoop() {
    while (true) {
        Scan();
        co_await Seconds{kScanInterval};
    }
}

Routine PointController::incomeLoop() {
    while (true) {
        // The wait comes first and runs regardless of captures, so a new holder is first paid at
        // the next tick, up to a second later.
        co_await Seconds{kIncomeInterval};
        const Handle<BattleController>& battle = BattleController::Instance;
        if (battle && battle->IsMaster() && Progress.State == PointState::Captured) {
            battle->SendTeamPointPoints(Progress.TeamId, PointsIncrement);
        }
    }
}

void PointController::ApplyLook() {
    const Color look = ColorGet(false);
    // _applied is empty at first, so the first call always paints; later calls touch the renderers
    // only on a change.
    if (_applied == look) return;
    _applied = look;
    for (const Handle<render::MeshRenderer>& renderer : Renderers) {
        if (renderer) renderer->Tint = look;
    }
}

void PointController::OnUpdate() {
    const Handle<BattleController>& battle = BattleController::Instance;
    if (!battle || !battle->PlayerModel) return;
    ApplyLook();

    std::vector<int> validTeams;
    const auto valid = ValidPlayers();
    validTeams.reserve(valid.size());
    for (const auto& record : valid) validTeams.push_back(record->TeamId);
    std::vector<int> teamIds;
    if (battle->Teams.Teams) {
        for (const BattleTeamModel& team : *battle->Teams.Teams) teamIds.push_back(team.Id);
    }
    const PointProgress::Outcome outcome = Progress.Step(validTeams, teamIds, GetWorld().GetClock().DeltaTime());
    if (outcome.Captured && battle->IsMaster()) {
        for (const auto& record : valid) battle->SendPointEvent(record->ActorId, outcome.ReCapture, false);
    }
    // Compared with the last state shown rather than taken from the outcome, so that a capture
    // learned from the stream is heard too.
    if (Progress.State != _shownState) {
        _shownState = Progress.State;
        const bool isOurs = Progress.TeamId == battle->PlayerModel->TeamId;
        if (Progress.State == PointState::Captured) AudioManager::Play(isOurs ? CaptureClip : LostClip);
    }
}

void PointController::Serialize(net::Stream& stream) {
    // The same call writes or reads, so it works on a copy that is clamped before it replaces
    // Progress.
    PointProgress received = Progress;
    stream(received.Health, received.State, received.TeamId, received.CaptureCount);
    received.Health = std::clamp(received.Health, 0.f, PointProgress::MaxHealth);
    Progress = received;
}

}  // namespace tarnwick
