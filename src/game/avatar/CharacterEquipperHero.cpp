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

    // With no weapon or no armour equipped the figure keeps what it wore last.
    const InventoryItemPtr weapon = inventory.MostExpensiveEquippedWeapon();
    if (weapon && weapon->Item && weapon->Item->Id != _weapon) {
        _weapon = weapon->Item->Id;
        Equipper->EquipWeapon(*_weapon);
    }
    if (std::string skin = inventory.EquippedSkinAsset(); skin != _skin) {
        _skin = skin;
        Equipper->EquipSkin(std::move(skin));
    }
    const ItemArmorPtr armor = inventory.EquippedArmor();
    if (armor && armor->Asset != _armor) {
        _armor = armor->Asset;
        Equipper->EquipArmor(armor->Asset.empty() ? std::nullopt : std::optional(armor->Asset));
    }
}

}  // namespace tarnwick
