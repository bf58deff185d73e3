#pragma once

#include <map>
#include <string>

#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/core/Item.h"
#include "support/TestContent.h"
#include "support/TestWorld.h"

namespace tarnwick {

/// A weapon without a model, seen through the gun's camera (a melee weapon through its own).
inline std::shared_ptr<ItemWeapon> TestWeapon(std::string id, WeaponType type,
                                              const std::map<std::string, float>& features) {
    auto weapon = std::make_shared<ItemWeapon>();
    weapon->Id = std::move(id);
    weapon->Type = type;
    weapon->Asset = "none";
    weapon->Features = std::make_shared<ItemWeapon::FeatureTable>(features.begin(), features.end());
    weapon->Settings->Camera = type == WeaponType::Melee ? ItemCamera::Melee : ItemCamera::Gun;
    return weapon;
}

/// The battle on an inactive node, as BattleController::Instance.
inline BattleController& MakeTestBattle(TestWorld& world) {
    Node& holder = world.CreateNode("battle");
    holder.SetActive(false);
    BattleController& battle = holder.AddComponent<BattleController>();
    BattleController::Instance = battle;
    return battle;
}

/// Puts `record` into the battle as `actor`, alone in a team of that number, with 100 health and `items`.
inline void AddTestPlayer(BattleController& battle, const BattlePlayerModelPtr& record, int actor,
                          std::vector<std::shared_ptr<Item>> items) {
    record->ActorId = record->TeamId = actor;
    record->MaxHealth = 100;
    record->Inventory.Items = std::move(items);
    record->PrepareForRound(true);
    battle.PlayerModels[actor] = record;
}

}  // namespace tarnwick
