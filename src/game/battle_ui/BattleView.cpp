/*
 * Lookups by number in the battle's lists. What they return points into those lists, so it must
 * not be kept beyond a change to them.
 */
#include "game/battle_ui/BattleView.h"

#include "engine/base/Error.h"

namespace tarnwick {

const BattleViewPlayer* BattleView::Local() const {
    for (const BattleViewPlayer& player : Players) {
        if (player.ActorId == LocalActorId) return &player;
    }
    return nullptr;
}

const BattleViewTeam* BattleView::TeamGet(int id) const {
    for (const BattleViewTeam& team : Teams) {
        if (team.Id == id) return &team;
    }
    return nullptr;
}

const BattleViewTeam& BattleView::OtherTeam(int id) const {
    const BattleViewTeam* other = nullptr;
    for (const BattleViewTeam& team : Teams) {
        if (team.Id == id) continue;
        // The search runs to the end so that a third side is noticed instead of silently ignored.
        if (other) throw Error("There is more than one other team");
        other = &team;
    }
    if (!other) throw Error("There is no other team");
    return *other;
}

}  // namespace tarnwick
