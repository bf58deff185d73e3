/*
 * Fills items from records of the game data and works out a weapon's numbers from its features and
 * chips. Update reads the common fields, then lets the kind's OnUpdate add to or replace them.
 * Weapon numbers are computed on each call, so a player's copy can share the feature table and
 * still differ by its chips.
 */
#include "game/core/Item.h"

#include "engine/base/Error.h"
#include "engine/base/Text.h"
#include "game/backend/Map.h"
#include "game/core/Inventory.h"
#include "game/core/MyExtensions.h"
#include "game/locale/LocaleManager.h"

namespace tarnwick {
namespace {

/// By ChipQuality.
using ByQuality = std::array<float, 4>;
// These shares are added together before they multiply the raw number: fire rate chips of 0.1 and
// 0.2 give a factor of 1.3, not 1.32.
constexpr ByQuality kDamageBonus = {0.07f, 0.1f, 0.14f, 0.2f};
constexpr ByQuality kFireRateBonus = {0.1f, 0.2f, 0.3f, 0.4f};
constexpr ByQuality kCapacityBonus = {0.2f, 0.3f, 0.4f, 0.5f};
// Whole rounds and not shares: the least that one capacity chip adds, however small the magazine.
constexpr ByQuality kLeastExtraRounds = {1, 2, 3, 4};
constexpr ByQuality kDispersionOffset = {-0.1f, -0.2f, -0.3f, -0.4f};

float SumOver(const std::vector<Chip>& chips, ChipTarget target, const ByQuality& values) {
    float sum = 0;
    for (const Chip& chip : chips) {
        // The quality is used as an index, so an undefined one is skipped; a defined one must lie
        // within 0 to 3.
        if (chip.Target == target && IsDefined(chip.Quality)) sum += values[static_cast<size_t>(chip.Quality)];
    }
    return sum;
}

}  // namespace

void Item::Update(const Map& map) {
    // Set first, because some kinds do not set it in OnUpdate, and a second Update must not keep
    // the old number.
    BuyQuantity = 1;
    Id = map.Value<std::string>("id");
    Group = map.Value<ItemGroup>("group");
    Tab = map.Value<InventoryTab>("tab");
    SubTab = map.Value<int>("subtab");
    Worth = map.Value<int>("worth");
    DoNotShowInShop = map.Value<int>("skip") == 1;
    Asset = map.Value<std::string>("asset");
    Name = map.Value<std::string>("name");
    MinLevel = map.MapGet("unlockItem").Value<int>("level1");
    const Map price = map.MapGet("priceItem");
    Price = price.Value<int>("money1");
    PriceCrystalls = price.Value<int>("money2");
    // Must stay last: the overrides read Id and Asset, and may replace Asset and BuyQuantity.
    OnUpdate(map);
}

// An id of "Knife01" gives "item_knife01_name".
std::string Item::LocaleNameCode() const {
    return fmt::format("item_{0}_name", ToLower(Id));
}

std::string Item::NameLocalized() const {
    return LocaleManager::GetString(LocaleNameCode());
}

ItemSlot Item::DesignatedQuickSlot() const {
    return Inventory::DesignatedQuickSlot(this);
}

void ItemSettings::Update(const Map& map, ItemCamera camera) {
    Position = {map.Value<float>("posX"), map.Value<float>("posY"), map.Value<float>("posZ")};
    ShootDelta = map.Value<float>("shootDelta");
    ShootScale = map.Value<float>("shootScale");
    Camera = camera;
}

void ItemWeapon::OnUpdate(const Map& map) {
    const auto features = map.ToDictionary<std::string, float>("features");
    // A new table is made instead of changing the old one, which copies of this weapon may still
    // share.
    Features = std::make_shared<FeatureTable>(features.begin(), features.end());
    Type = map.Value<WeaponType>("type");
    if (Asset.empty()) Asset = Type == WeaponType::Melee ? "null_melee" : "null_pistol";
    // Needs both Type and Features, which are therefore read above.
    if (Type == WeaponType::Grenade) BuyQuantity = GrenadeQuantity();
    Settings = std::make_shared<ItemSettings>();
    Settings->Update(map.MapGet("settings"), map.Value<ItemCamera>("camera"));
}

float ItemWeapon::Feature(std::string_view key, float fallback) const {
    return MyExtensions::SafeGet(*Features, key, fallback);
}

// Drops the fraction, so 2.9 counts as 2. The rounding afterwards only converts a number that is
// already whole.
int ItemWeapon::WholeFeature(std::string_view key, float fallback) const {
    return Round(std::trunc(Feature(key, fallback)));
}

float ItemWeapon::DamageRaw() const {
    if (!Features->contains("DAM")) throw Error("The weapon \"{}\" has no \"DAM\" feature", Id);
    // The record gives the damage of the whole shot: a "DAM" of 80 with a "grainNum" of 8 is 10
    // for each pellet.
    return Feature("DAM") / static_cast<float>(BulletCount());
}

// Pistols have a fixed rate, which makes ShootDelay a third of a second whatever their features or
// chips say. Melee weapons read "HR" without chips; only the other types use FireRate.
float ItemWeapon::HitRate() const {
    constexpr float kPistolRate = 3;
    if (Type == WeaponType::Pistol) return kPistolRate;
    return Type == WeaponType::Melee ? Feature("HR") : FireRate();
}

// Works out what one chip of each quality adds, then sums over the chips fitted. The fraction is
// dropped for each chip separately: with 13 raw rounds a chip of the lowest quality adds 2.6, cut
// to 2, so two of them give 17 and not 18. With 4 raw rounds the share is only 0.8, and the
// minimum of 1 applies.
int ItemWeapon::Capacity() const {
    const auto raw = static_cast<float>(CapacityRaw());
    ByQuality rounds;
    for (size_t i = 0; i < rounds.size(); ++i) {
        rounds[i] = std::trunc(std::max(kLeastExtraRounds[i], raw * kCapacityBonus[i]));
    }
    return Round(raw + SumOver(Chips, ChipTarget::Capacity, rounds));
}

float ItemWeapon::ChipDispersionOffset() const {
    return SumOver(Chips, ChipTarget::Accuracy, kDispersionOffset);
}

float ItemWeapon::ChipUpgrade(ChipTarget target) const {
    switch (target) {
        case ChipTarget::Damage: return SumOver(Chips, target, kDamageBonus);
        case ChipTarget::FireRate: return SumOver(Chips, target, kFireRateBonus);
        // The plain share, without the minimum and the cutting that Capacity applies, so the two
        // can differ.
        case ChipTarget::Capacity: return SumOver(Chips, target, kCapacityBonus);
        // Accuracy chips end here as well; their effect is an offset, given by
        // ChipDispersionOffset.
        default: return 0;
    }
}

// Counts chips of undefined quality too, although they add nothing to the sums.
int ItemWeapon::ChipUpdgradeCount(ChipTarget target) const {
    return static_cast<int>(std::ranges::count(Chips, target, &Chip::Target));
}

// The record has no say in Absorbtion, which keeps its default.
void ItemArmor::OnUpdate(const Map& map) {
    const Map features = map.MapGet("features");
    Defense = features.Value<int>("DEF");
    Durability = features.Value<int>("DUR");
}

void ItemConsumable::OnUpdate(const Map& map) {
    constexpr size_t kFamilyPrefix = 3;
    if (Id.size() < kFamilyPrefix) throw Error("The consumable's id \"{}\" is too short", Id);
    Type = map.Value<ConsumableType>("type");
    Value = map.Value<float>("value");
    // Replaces the asset that Update read from the record: an id of "ab_small" gives "small". An
    // id of exactly three characters passes the check and gives an empty asset.
    Asset = Id.substr(kFamilyPrefix);
    const Map features = map.MapGet("features");
    BuyQuantity = features.Value<int>("QT");
    ReloadTime = features.Value<float>("RT");
}

void ItemPack::OnUpdate(const Map& map) {
    Type = map.Value<std::string>("type");
    BuyQuantity = map.Value<int>("count");
    ItemId = map.Value<std::string>("item_id");
}

void ItemSkin::OnUpdate(const Map& map) {
    ExpBonus = map.MapGet("bonusItems").Value<int>("exp1");
}

}  // namespace tarnwick
