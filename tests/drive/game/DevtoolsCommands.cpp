/// The developer tools under remote control: what the weapon test stand, the weapon model viewer and the debug
/// panel show, for scenario tests.
#include "drive/Driver.h"
#include "game/avatar/WeaponState.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/core/Config.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/devtools/TestDummyController.h"
#include "game/devtools/TestPlayerController.h"
#include "game/devtools/TestStand1Controller.h"

namespace tarnwick::drive {
namespace {

// Gathers the stand into one JSON record. Ready, weapon, file and dummies are always present,
// while held, features, rounds and grenade appear only when the stand's player has them, so a test
// must allow for their absence.
Json StandOf(const TestStand1Controller& stand) {
    Json dummies = Json::array();
    for (const Handle<TestDummyController>& dummy : stand.DummyControllers) {
        // Dummies without a model are left out and leave no gap, so a place in this array need not
        // match the place in DummyControllers. Tell them apart by actor.
        if (!dummy || !dummy->Model()) continue;
        const BattlePlayerModel& model = *dummy->Model();
        const Vector3 at = dummy->GetNode().Position();
        dummies.push_back({{"actor", model.ActorId},
                           {"health", model.Health},
                           {"dead", model.IsDead()},
                           {"dying", dummy->ShowDying},
                           {"position", {at.x, at.y, at.z}}});
    }
    Json answer = {{"ready", stand.IsReady()},
                   {"weapon", stand.WeaponId()},
                   {"file", stand.savePath().string()},
                   {"dummies", std::move(dummies)}};
    if (stand.PlayerController) {
        const auto model = stand.PlayerController->Model();
        if (model && model->Weapon) {
            answer["held"] = model->Weapon->Id;
            Json features = Json::object();
            for (const auto& [code, value] : *model->Weapon->Features) features[code] = value;
            answer["features"] = std::move(features);
        }
        // An array with Count first: 12 and 24 give [12, 24]. This check stands apart from the
        // weapon's, so rounds do not depend on held.
        if (model && model->WeaponState) answer["rounds"] = {model->WeaponState->Count, model->WeaponState->Rest};
        if (stand.PlayerController->Grenade) answer["grenade"] = stand.PlayerController->Grenade->Id;
    }
    return answer;
}

}  // namespace

DRIVER_STATE(Devtools) {
    if (const auto stand = driver.GetWorld().FindComponent<TestStand1Controller>()) state["stand"] = StandOf(*stand);
    if (const auto& game = GameController::Existing(); game && game->Character) {
        state["chips"] = game->Character->Chips.size();
    }
    // This key is written even without an override, then as null, whereas stand, chips and map are
    // left out when their source does not exist.
    state["override_map"] = Config::OverrideMap ? Json(*Config::OverrideMap) : Json(nullptr);
    if (BattleController::Instance) state["map"] = BattleController::MapInfo.ID;
}

}  // namespace tarnwick::drive
