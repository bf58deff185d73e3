/*
 * Turns the authors' JSON rows into the item and pack records of the game data, and fails at the
 * offending row. Each kind of row has its id prefix checked, gets the common fields, adds its own
 * and is stored under its key. Weapons, armor, skins and medkits share one table and so one set of
 * ids, while packs have their own. A pack looks its content up in the item table, so the items
 * must be there first.
 */
#include "compiler/data/Catalogue.h"

namespace tarnwick::compiler {
namespace {

/// Ranks crystal prices among coin prices, at the bank's rate.
constexpr int kCoinsPerCrystal = 50;
constexpr int kArmorSubTab = 1;
constexpr int kSkinSubTab = 2;
// The lower bound for a required feature, so that a zero fails the build.
constexpr double kLeastFeature = 0.01;
constexpr double kLongestWeaponMetres = 5;

struct WeaponKind {
    WeaponType Type;
    std::string_view IdPrefix;
    ItemCamera Camera;
    /// Without these the weapon cannot be used, or the game divides by zero.
    std::vector<const char*> Features;
};

// Machine and Heavy share a prefix, so a type gives the prefix but a prefix does not give the
// type. AddWeapon rejects a type that has no row here.
const WeaponKind kWeaponKinds[] = {
    {WeaponType::Melee, "me_", ItemCamera::Melee, {"DAM", "HR", "RCH"}},
    {WeaponType::Pistol, "pi_", ItemCamera::Pistol, {"DAM", "CAP", "RT"}},
    {WeaponType::Shotgun, "sh_", ItemCamera::Gun, {"DAM", "grainNum", "FR", "CAP", "ACC", "RT"}},
    {WeaponType::Assault, "av_", ItemCamera::Gun, {"DAM", "FR", "CAP", "ACC", "RT"}},
    {WeaponType::Machine, "he_", ItemCamera::Gun, {"DAM", "FR", "CAP", "ACC"}},
    {WeaponType::Heavy, "he_", ItemCamera::Gun, {"DAM", "FR", "CAP", "RT", "ER", "FS"}},
    {WeaponType::Rifle, "sn_", ItemCamera::Gun, {"DAM", "FR", "CAP", "RT", "AR"}},
    {WeaponType::Grenade, "gr_", ItemCamera::Pistol, {"DAM", "QT", "ER", "ET", "RT"}},
};

// Checked only where present. Some of these are also required for certain kinds; they are then
// read twice, and the stricter check has already been made.
constexpr const char* kOptionalFeatures[] = {"RCH", "RT", "FR", "ACC", "PT", "AR", "FD", "drag", "bounciness"};

void RequireIdPrefix(const JsonSource& source, std::string_view prefix) {
    if (!source.Key().starts_with(prefix)) source.Fail(fmt::format("must start with \"{}\"", prefix));
}

int IntOrZero(const JsonSource& source, std::string_view key) {
    const JsonSource* member = source.Find(key);
    return member ? member->Int() : 0;
}

// The checks only read the numbers. What is returned is the authored object as a whole, not a copy
// built from the checked names.
DataValue Features(const JsonSource& features, const WeaponKind& kind) {
    for (const char* name : kind.Features) features[name].Number(kLeastFeature);
    for (const char* name : kOptionalFeatures) {
        if (const JsonSource* feature = features.Find(name)) feature->Number();
    }
    return features.ToData();
}

Map MuzzleFlash(const JsonSource& flash) {
    const auto& position = flash["position"].Elements();
    // Must come before the lambda is used, which indexes the list without a check of its own.
    if (position.size() != 3) flash["position"].Fail("must be three numbers");
    const auto metres = [&](int axis) { return position[axis].Number(-kLongestWeaponMetres, kLongestWeaponMetres); };
    return {{"posX", metres(0)},
            {"posY", metres(1)},
            {"posZ", metres(2)},
            {"shootDelta", flash["delta"].Number()},
            {"shootScale", flash["scale"].Number()}};
}

}  // namespace

Map Catalogue::commonFields(const JsonSource& source, ItemGroup group, InventoryTab tab) const {
    const std::string& id = source.Key();
    if (_items.ContainsKey(id)) source.Fail("is the id of another item");
    // One price is enough and the other then counts as 0, but a row that names neither fails, so a
    // price cannot simply be forgotten.
    if (!source.Find("coins") && !source.Find("crystals")) source.Fail("needs \"coins\" or \"crystals\"");
    const int coins = IntOrZero(source, "coins");
    const int crystals = IntOrZero(source, "crystals");
    // "worth" puts both currencies on one scale: 100 coins and 3 crystals give 100 + 3 * 50 = 250.
    // The real prices stay apart in "priceItem".
    return {{"id", id},
            {"name", source["name"].Text()},
            {"group", static_cast<int>(group)},
            {"tab", static_cast<int>(tab)},
            {"worth", coins + crystals * kCoinsPerCrystal},
            {"priceItem", Map{{"money1", coins}, {"money2", crystals}}},
            {"unlockItem", Map{{"level1", source["level"].Int(1, _topLevel)}}}};
}

/// The game finds a weapon's picture by the asset's first two words, and its sounds by the asset as a prefix.
std::string Catalogue::weaponAsset(const JsonSource& source) const {
    std::string asset = source.Text();
    if (std::ranges::count(asset, '_') != 1) source.Fail("must be two words joined by \"_\"");
    // Compared in both directions, since either asset may be the prefix of the other: "red_fox"
    // and "red_foxtail" clash whichever is added first. Two equal assets clash as well.
    for (const Map& item : _items.Items()) {
        const auto other = item.Value<std::string>("asset");
        if (item.Value<ItemGroup>("group") == ItemGroup::Weapon &&
            (other.starts_with(asset) || asset.starts_with(other))) {
            source.Fail(fmt::format("would share its sounds with \"{}\"", other));
        }
    }
    return asset;
}

void Catalogue::AddWeapon(const JsonSource& source) {
    const auto type = source["type"].Enum<WeaponType>();
    const auto kind = std::ranges::find(kWeaponKinds, type, &WeaponKind::Type);
    // Has to stop here for a type without a row, because `kind` is dereferenced from the next line
    // on.
    if (kind == std::end(kWeaponKinds)) source["type"].Fail("has no quick slot");
    RequireIdPrefix(source, kind->IdPrefix);

    Map item = commonFields(source, ItemGroup::Weapon, InventoryTab::Weapon);
    item.Add("asset", weaponAsset(source["asset"]));
    item.Add("type", static_cast<int>(type));
    item.Add("camera", static_cast<int>(kind->Camera));
    item.Add("features", Features(source["features"], *kind));
    // Only the types that fire from a muzzle need a "flash" in their source.
    if (type != WeaponType::Melee && type != WeaponType::Grenade) item.Add("settings", MuzzleFlash(source["flash"]));
    _items.Add(source.Key(), std::move(item));
}

void Catalogue::AddArmor(const JsonSource& source) {
    RequireIdPrefix(source, "armor_");
    Map item = commonFields(source, ItemGroup::Dress, InventoryTab::Dress);
    item.Add("subtab", kArmorSubTab);
    item.Add("asset", source["asset"].Text());
    item.Add("features", Map{{"DEF", source["defense"].Int(1)}, {"DUR", source["durability"].Int()}});
    _items.Add(source.Key(), std::move(item));
}

void Catalogue::AddSkin(const JsonSource& source) {
    RequireIdPrefix(source, "skin_");
    Map item = commonFields(source, ItemGroup::Dress, InventoryTab::Dress);
    item.Add("subtab", kSkinSubTab);
    item.Add("asset", source["asset"].Text());
    _items.Add(source.Key(), std::move(item));
}

void Catalogue::AddMedkit(const JsonSource& source) {
    RequireIdPrefix(source, "co_medkit_");
    Map item = commonFields(source, ItemGroup::Consumable, InventoryTab::Consumables);
    item.Add("type", static_cast<int>(ConsumableType::Medkit));
    item.Add("value", source["heals"].Int(1));
    // "QT" is the key that Stacks looks for, so having it is what lets a medkit be owned by the
    // number and sold in packs.
    item.Add("features", Map{{"QT", source["quantity"].Int(1)}, {"RT", source["cooldown"].Number()}});
    _items.Add(source.Key(), std::move(item));
}

void Catalogue::AddPack(const JsonSource& source) {
    RequireIdPrefix(source, "pack_");
    // Fails for an unknown id, and reports it at the pack's "item" field rather than at the pack.
    const Map held = Item(source["item"].Text(), source["item"]);
    if (!Stacks(held)) source["item"].Fail("must be a grenade or a medkit");

    Map pack = commonFields(source, ItemGroup::Consumable, InventoryTab::Consumables);
    pack.Add("asset", source["asset"].Text());
    // Stacks has already narrowed the choice, so the group is enough to tell the two apart. The
    // type is a word here, while an item's own "type" is a number.
    pack.Add("type", held.Value<ItemGroup>("group") == ItemGroup::Weapon ? "Grenade" : "Medkit");
    pack.Add("item_id", source["item"].Text());
    pack.Add("count", source["count"].Int(1));
    _packs.Add(source.Key(), std::move(pack));
}

// `where` serves only to place the error message; the lookup goes by `id`.
Map Catalogue::Item(const std::string& id, const JsonSource& where) const {
    if (!_items.ContainsKey(id)) where.Fail("names no item of the catalogue");
    return _items.MapGet(id);
}

bool Catalogue::Stacks(const Map& item) {
    // The presence of the key decides, not its value.
    return item.MapGet("features").ContainsKey("QT");
}

}  // namespace tarnwick::compiler
