#include <nlohmann/json.hpp>

#include "drive/Driver.h"
#include "engine/base/Paths.h"
#include "game/avatar/CharacterEquipper.h"
#include "game/avatar/CharacterEquipperHero.h"
#include "game/core/AssetManager.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"

namespace tarnwick::drive {
namespace {

/// The weapons of content/data as the catalogue, when the root object has none.
void FillWeapons(GameController& root) {
    if (!root.Weapons.empty()) return;
    const Json weapons = Json::parse(ReadFile(Paths::Repository() / "content/data/weapons.json"));
    for (const auto& [id, record] : weapons.items()) {
        auto weapon = std::make_shared<ItemWeapon>();
        weapon->Id = id;
        weapon->Asset = record.at("asset");
        weapon->Type = ParseEnum<WeaponType>(record.at("type").get<std::string>());
        weapon->Tab = InventoryTab::Weapon;
        root.Weapons.push_back(weapon);
    }
}

/// The compiled bundles stand in for the host's.
void OpenBundles(World& world) {
    for (const std::string key : {"weapon", "armor", "skins"}) {
        const AssetManager::EntryPtr entry = AssetManager::Instance().GetEntry(key);
        if (!entry->Bundle)
            entry->Bundle = assets::Bundle::Open(Paths::CompiledContent() / "Data" / key, world.Content());
    }
}

template <class Kind>
ItemPtr Owned(Inventory& inventory, ItemPtr item, std::string asset, ItemSlot slot) {
    if (!item) {
        auto made = std::make_shared<Kind>();
        made->Id = made->Asset = std::move(asset);
        item = made;
    }
    inventory.AddItem(item, 0, 1);
    inventory.Equip(*inventory.ItemById(item->Id), slot);
    return item;
}

}  // namespace

/// hero WEAPON_ID|none ARMOR|none SKIN: dresses the lobby's hero, making it at the node "hero" or at the origin when
/// there is none, as a player who has equipped these. Models come from the compiled bundles, with no host.
DRIVER_COMMAND(hero) {
    World& world = driver.GetWorld();
    const std::string weaponId = arguments.Word();
    const std::string armor = arguments.Word();
    const std::string skin = arguments.Word();
    GameController& root = GameController::Instance();
    FillWeapons(root);
    OpenBundles(world);
    if (!world.FindComponent<HeroDresser>(Include::Inactive)) {
        const Handle<Node> stand = world.Root().Find("hero");
        world.Instantiate(world.Content()->Get<Template>("lobby_hero"), stand);
    }

    auto player = std::make_shared<Character>();
    Inventory& inventory = player->Inventory;
    if (weaponId != "none") {
        const auto found = std::ranges::find(root.Weapons, weaponId, &Item::Id);
        if (found == root.Weapons.end()) throw Error("The catalogue has no weapon \"{}\"", weaponId);
        inventory.AddItem(*found, 0, 1);
        inventory.Equip(*inventory.ItemById(weaponId), Inventory::DesignatedQuickSlot(found->get()));
    }
    if (armor != "none") Owned<ItemArmor>(inventory, nullptr, armor, ItemSlot::Armor);
    Owned<ItemSkin>(inventory, nullptr, skin, ItemSlot::Skin);
    root.Character = player;
    // The dresser sees the change in its next frame, and the bundles answer at once.
    driver.RunFrame();
    driver.RunFrame();
    const Handle<CharacterEquipper> dresser = world.FindComponent<CharacterEquipper>(Include::Inactive);
    return {{"weapon", dresser->Weapon ? dresser->Weapon->Name : ""}};
}

}  // namespace tarnwick::drive
