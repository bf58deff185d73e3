#include "game/avatar/CharacterEquipperHero.h"

#include "engine/scene/FieldTable.h"
#include "game/avatar/CharacterEquipper.h"
#include "game/core/GameController.h"

namespace tarnwick {

TARNWICK_COMPONENT(HeroDresser);

void HeroDresser::Describe(FieldTable& fields) {
    fields("Equipper", Equipper);
}

void HeroDresser::OnCreate() {
    if (!Equipper) Equipper = GetNode().GetComponent<CharacterEquipper>();
}

void HeroDresser::OnEnable() {
    // The animator starts over from its defaults when the figure comes back, and so does the dressing.
    _weapon.reset();
    _skin.reset();
    _armor.reset();
}

void HeroDresser::OnUpdate() {
    const Handle<GameController>& root = GameController::Existing();
    if (!root || !root->Character || !Equipper) return;
    const Inventory& inventory = root->Character->Inventory;

    const InventoryItemPtr weapon = inventory.MostExpensiveEquippedWeapon();
    if (std::string id = weapon ? weapon->Item->Id : std::string(); id != _weapon) {
        _weapon = id;
        if (id.empty()) {
            Equipper->UnEquipWeapon();
        } else {
            Equipper->EquipWeapon(std::move(id));
        }
    }
    if (std::string skin = inventory.EquippedSkinAsset(); skin != _skin) {
        _skin = skin;
        Equipper->EquipSkin(std::move(skin));
    }
    const ItemArmorPtr armor = inventory.EquippedArmor();
    if (std::string asset = armor ? armor->Asset : std::string(); asset != _armor) {
        _armor = asset;
        Equipper->EquipArmor(asset.empty() ? std::nullopt : std::optional(std::move(asset)));
    }
}

}  // namespace tarnwick
