/// Rockets, grenades and medkits under remote control, and what of them this client has seen: `explosives watch`
/// notes every rocket and grenade from then on, each frame, so that a poll misses none of their short lives.
#include "drive/Driver.h"
#include "game/avatar/PlayerController.h"
#include "game/battle/BattleController.h"
#include "game/battle/GrenadeController.h"
#include "game/battle/ProjectileController.h"
#include "game/core/GameController.h"
#include "game/core/Inventory.h"

namespace tarnwick::drive {
namespace {

/// One rocket or grenade, as this client saw it.
struct Sighting {
    std::string Kind;
    int View = 0;
    Vector3 First{0};
    /// Where it flew to before it burst, and where it burst.
    Vector3 Last{0};
    bool Fuse = false;
    bool Exploded = false;
};

/// In the order first seen. The handle is empty once the body has gone.
std::vector<std::pair<Handle<Component>, Sighting>> sightings;

class ExplosivesWatch : public Component {
    void OnUpdate() override {
        Node& root = GetWorld().Root();
        for (ProjectileController* rocket : root.GetComponentsInChildren<ProjectileController>(Include::Inactive)) {
            note(*rocket, "rocket", rocket->IsExploded(), false);
        }
        for (GrenadeController* grenade : root.GetComponentsInChildren<GrenadeController>(Include::Inactive)) {
            // A grenade in a hand or on a shelf is no throw.
            const auto view = grenade->GetNode().GetComponent<net::NetworkView>();
            if (view && view->ViewId() != 0) note(*grenade, "grenade", grenade->IsExploded(), grenade->IsFuseStarted());
        }
    }

    static void note(Component& body, const char* kind, bool exploded, bool fuse) {
        const Vector3 at = body.GetNode().Position();
        auto entry = std::ranges::find_if(sightings, [&body](const auto& each) { return each.first.Get() == &body; });
        if (entry == sightings.end()) {
            const auto view = body.GetNode().GetComponent<net::NetworkView>();
            entry = sightings.insert(
                sightings.end(), {body, {.Kind = kind, .View = view ? view->ViewId() : 0, .First = at, .Last = at}});
        }
        Sighting& seen = entry->second;
        if (!seen.Exploded) seen.Last = at;
        seen.Exploded = seen.Exploded || exploded;
        seen.Fuse = seen.Fuse || fuse;
    }
};
TARNWICK_COMPONENT(ExplosivesWatch);

PlayerController& LocalAvatar() {
    if (!BattleController::Instance || !BattleController::Instance->PlayerController) {
        throw Error("There is no local avatar");
    }
    return *BattleController::Instance->PlayerController;
}

Json Point(Vector3 at) {
    return {at.x, at.y, at.z};
}

}  // namespace

/// explosives watch: notes every rocket and grenade from now on. explosives reload: reads the account again from the
/// backend, as the lobby does.
DRIVER_COMMAND(explosives) {
    const std::string verb = arguments.Word();
    if (verb == "watch") {
        driver.GetWorld().CreateNode("explosives watch").AddComponent<ExplosivesWatch>();
    } else if (verb == "reload") {
        GameController& game = GameController::Instance();
        game.StartRoutine(game.LoadUser(true));
    } else {
        throw Error("explosives watch|reload");
    }
    return {};
}

/// fire X Y Z: the local avatar looks at that point and pulls the trigger once, as a shot's first and last ray.
DRIVER_COMMAND(fire) {
    const Vector3 target = arguments.Point();
    PlayerController& avatar = LocalAvatar();
    avatar.Face(target);
    return {{"fired", avatar.SendOnShoot(target, true, true)}};
}

/// throw [X Y Z]: the local avatar throws its grenade, looking at that point if one is given.
DRIVER_COMMAND(throw) {
    PlayerController& avatar = LocalAvatar();
    if (const std::string point = arguments.Rest(); !point.empty()) avatar.Face(Arguments(point).Point());
    avatar.SendThrowGrenade();
    return {};
}

/// medkit: the local avatar uses its medkit.
DRIVER_COMMAND(medkit) {
    LocalAvatar().SendUseMedkit();
    return {};
}

DRIVER_STATE(Explosives) {
    Json seen = Json::array();
    for (const auto& [body, each] : sightings) {
        seen.push_back({{"kind", each.Kind},
                        {"view", each.View},
                        {"first", Point(each.First)},
                        {"last", Point(each.Last)},
                        {"flown", glm::length(each.Last - each.First)},
                        {"fuse", each.Fuse},
                        {"exploded", each.Exploded},
                        {"gone", !body}});
    }
    state["explosives"] = std::move(seen);
    const auto& game = GameController::Existing();
    if (!game || !game->Character) return;
    const Inventory& inventory = game->Character->Inventory;
    const InventoryItemPtr grenade = inventory.EquippedGrenade();
    const InventoryItemPtr medkit = inventory.EquippedMedkit();
    state["consumables"] = {{"grenades", grenade ? grenade->Quantity : 0}, {"medkits", medkit ? medkit->Quantity : 0}};
}

}  // namespace tarnwick::drive
