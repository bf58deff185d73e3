#include "engine/room/NetworkView.h"
#include "game/battle/BattleController.h"
#include "game/battle/Flag.h"
#include "game/battle/FlagPedestal.h"

namespace tarnwick {
namespace {

constexpr int kFirstFlagView = 200;

}  // namespace

void BattleController::CreateFlags(Node& root) {
    if (!FlagPedestalTemplate) throw Error("The battle has no flag pedestal template");
    // Inactive bases count too: the first stands on the side of the first team, the second on the other's.
    const auto& bases = root.Children();
    if (bases.size() < 2 || !Teams.Teams || Teams.Teams->size() < 2) {
        throw Error("Capture the flag needs two flag bases and two teams");
    }
    for (int i = 0; i < 2; ++i) {
        Node& made = GetWorld().Instantiate(FlagPedestalTemplate, Handle<Node>(*bases[i]));
        FlagPedestalController& pedestal = made.Require<FlagPedestalController>();
        pedestal.Init(kFirstFlagView + i, (*Teams.Teams)[i].Id);
        FlagPedestals.emplace_back(pedestal);
        Flags.push_back(pedestal.Flag);
    }
}

void BattleController::RegisterFlagAssistEventRPC(int teamId, int actorId) {
    for (const Handle<FlagController>& flag : Flags) {
        if (flag && flag->TeamId == teamId) flag->AddAssist(actorId);
    }
}

void BattleController::SendFlagAssistsFor(const BattlePlayerModel& dead, const BattlePlayerModel& killer) {
    // The killer finished off a player whom the carrier of its team had hit since that player last died.
    for (const Handle<FlagController>& flag : Flags) {
        if (!flag || flag->AttachedToPlayerId == 0 || flag->TeamId == killer.TeamId) continue;
        const bool hitCarrier = std::ranges::any_of(dead.HitHistory, [&](const KillHistoryItem& hit) {
            return hit.Time > dead.LastDeath && hit.ActorId == flag->AttachedToPlayerId;
        });
        if (hitCarrier) SendFlagAssistsEvent(flag->TeamId, killer.ActorId);
    }
}

}  // namespace tarnwick
