/*
 * Turns the sections of the data files into typed tables once, at construction, and then answers
 * lookups by id. Small readers each convert one kind of record, and ReadRules and the constructor
 * combine them. Items and packs share one catalogue, while the product list is kept as finished
 * JSON text. The constructor fills the catalogue before it checks the starting items against it,
 * and a missing one makes construction fail.
 */
#include "host/data/GameData.h"

#include "engine/base/Text.h"
#include "host/Refusal.h"
#include "host/data/DataFiles.h"

namespace tarnwick::host {
namespace {

constexpr int kArmorSubTab = 1;

// Reads the fields that items and packs have in common. The slot, the weapon and what the goods
// give keep their defaults until ReadItem or ReadPack sets them. Only a `skip` of exactly 1 takes
// the goods off sale.
Goods ReadGoods(const Map& record) {
    const Map price = record.MapGet("priceItem");
    return {.Id = record.Value<std::string>("id"),
            .Price = {price.Value<int>("money1"), price.Value<int>("money2")},
            .Worth = record.Value<int>("worth"),
            .MinLevel = record.MapGet("unlockItem").Value<int>("level1"),
            .IsSold = record.Value<int>("skip") != 1};
}

Goods ReadItem(const Map& record) {
    Goods item = ReadGoods(record);
    // An item gives itself, so a purchase can follow Gives and Units without asking whether it was
    // an item or a pack.
    item.Gives = item.Id;
    switch (record.Value<ItemGroup>("group")) {
        case ItemGroup::Weapon:
            item.Weapon = record.Value<WeaponType>("type");
            item.Slot = WeaponSlot(*item.Weapon);
            break;
        case ItemGroup::Dress:
            item.Slot = record.Value<int>("subtab") == kArmorSubTab ? ItemSlot::Armor : ItemSlot::Skin;
            break;
        case ItemGroup::Consumable: item.Slot = ItemSlot::Medkit; break;
    }
    // This has to follow the switch, because Stacks() looks at the slot, which is None until then.
    // Goods that do not stack keep the default of one unit.
    if (item.Stacks()) item.Units = record.MapGet("features").Value<int>("QT");
    return item;
}

// The slot of a pack stays None, so Stacks() is false for it even when the item it gives does
// stack. A pack with `item_id` "x" and `count` 5 adds five units of "x".
Goods ReadPack(const Map& record) {
    Goods pack = ReadGoods(record);
    pack.Gives = record.Value<std::string>("item_id");
    pack.Units = record.Value<int>("count");
    return pack;
}

Money ReadMoney(const Map& record) {
    return {record.Value<int>("coins"), record.Value<int>("crystals")};
}

Rules::Pay ReadPay(const Map& record) {
    return {record.Value<int>("coins"), record.Value<int>("exp"), record.Value<int>("medals")};
}

Chip ReadChip(const Map& record) {
    return {record.Value<WeaponType>("weapon"), record.Value<ChipQuality>("quality"),
            record.Value<ChipTarget>("target")};
}

Rules::Prize ReadPrize(const Map& record) {
    // A prize without an amount counts as one.
    RouletteItem item{.Type = record.Value<RouletteItemType>("type"),
                      .IntValue = record.Value<int>("amount", 1),
                      .ItemId = record.Value<std::string>("item")};
    if (item.Type == RouletteItemType::Chip) item.Chip = ReadChip(record);
    return {record.Value<int>("weight"), std::move(item)};
}

// A record without the list gives an empty vector, since List() then returns a null pointer.
template <class T>
std::vector<T> ReadList(const Map& record, const std::string& key) {
    std::vector<T> values;
    if (const ListPtr list = record.List(key)) {
        for (const DataValue& value : *list) values.push_back(value.As<T>());
    }
    return values;
}

Rules ReadRules(const Map& source) {
    Rules rules;
    rules.ClientVersion = source.Value<int>("client_version");

    const Map start = source.MapGet("start");
    // This assignment replaces the whole of Start, including Items and Chips, which it leaves
    // empty. The two loops that fill them must therefore come after it.
    rules.Start = {.Level = start.Value<int>("level"),
                   .Health = start.Value<int>("health"),
                   .Purse = ReadMoney(start),
                   .ChestKeys = start.Value<int>("chest_keys"),
                   .FirstNames = ReadList<std::string>(start, "first_names"),
                   .LastNames = ReadList<std::string>(start, "last_names")};
    for (const auto& [id, units] : start.MapGet("items")) rules.Start.Items.emplace_back(id, units.As<int>());
    for (const Map& chip : start.ListMap("chips")) rules.Start.Chips.push_back(ReadChip(chip));

    const Map battle = source.MapGet("battle");
    rules.Battle = {.Played = ReadPay(battle.MapGet("played")),
                    .Per100Scores = ReadPay(battle.MapGet("per_100_scores")),
                    .Victory = ReadPay(battle.MapGet("victory")),
                    .MaxScores = battle.Value<int>("max_scores"),
                    .PaidRoundsPerHour = battle.Value<int>("paid_rounds_per_hour")};

    const Map daily = source.MapGet("daily");
    rules.Daily = {.ChestKeys = daily.Value<int>("chest_keys"),
                   .SpareQuests = daily.Value<int>("spare_quests"),
                   .AllDoneCrystals = daily.Value<int>("all_done_crystals"),
                   .QuestCoins = daily.ToDictionary<DailyQuestType, int>("quest_coins")};

    for (const Map& prize : source.ListMap("roulette")) rules.Roulette.push_back(ReadPrize(prize));

    const Map clan = source.MapGet("clan");
    rules.Clans = {.Places = clan.Value<int>("places"),
                   .MaxPlaces = clan.Value<int>("max_places"),
                   .Icons = clan.Value<int>("icons"),
                   .Chest = ReadMoney(clan.MapGet("chest")),
                   .SeasonCrystals = ReadList<int>(clan, "season_crystals")};

    const Map video = source.MapGet("video");
    rules.Video = {video.Value<int>("bonus_percent"), ReadMoney(video.MapGet("welcome"))};
    return rules;
}

// Joins each product with its price. The price is looked up under the lower-case id, while the
// reply keeps the id as written: product "Pack_A" takes the price of "pack_a" and is still listed
// as "Pack_A".
std::string WriteProducts(const Map& products, const Map& prices) {
    auto list = nlohmann::json::array();
    for (const auto& [id, value] : products) {
        const Map product = products.MapGet(id);
        const Map price = prices.MapGet(ToLower(id));
        list.push_back({{"Id", id},
                        {"Currency", product.Value<int>("Currency")},
                        {"Name", product.Value<std::string>("Name")},
                        {"IsBestChoice", product.Value<bool>("IsBestChoice")},
                        {"Value", product.Value<int>("Value")},
                        {"OldValue", product.Value<int>("OldValue")},
                        {"AmountModifier", product.Value<double>("AmountModifier")},
                        {"PriceRU", price.Value<double>("RU")},
                        {"PriceUS", price.Value<double>("US")}});
    }
    return list.dump();
}

}  // namespace

// Modes, Rules and ProductsJson are built in the order of their declaration in the class.
// Catalogue, Levels and Maps start empty and are filled in the body.
GameData::GameData(const DataFiles& files)
    : Modes(BattleModeInfo::ReadItems(files.Section("mode"))),
      Rules(ReadRules(files.Section("rules"))),
      ProductsJson(WriteProducts(files.Section("products"), files.Section("prices"))) {
    // A later record replaces an earlier one with the same id. Packs are added after items, so a
    // pack would win over an item of that id.
    const auto add = [&](const Goods& goods) { Catalogue[goods.Id] = goods; };
    for (const Map& record : files.Section("item").Items()) add(ReadItem(record));
    for (const Map& record : files.Section("pack").Items()) add(ReadPack(record));
    for (const Map& record : files.Section("level").Items()) {
        Levels[record.Value<int>("level")] = {record.Value<int>("exp"), ReadMoney(record)};
    }
    for (const Map& record : files.Section("world").Items()) {
        // A record that MapInfo cannot load is left out, and the others are still read.
        if (MapInfo map; map.Load(record)) Maps.push_back(std::move(map));
    }
    for (const auto& [id, units] : Rules.Start.Items) {
        if (!FindItem(id)) throw Error("The starting item {} is not in the catalogue", id);
    }
}

// The reference points into Catalogue and stays valid for as long as this object lives and the
// catalogue is left alone.
const Goods& GameData::Item(std::string_view id) const {
    const Goods* item = FindItem(id);
    Require(item, "There is no such item");
    return *item;
}

const Goods* GameData::FindItem(std::string_view id) const {
    // The transparent comparator of the map allows a search by string_view without building a
    // string.
    const auto found = Catalogue.find(id);
    return found == Catalogue.end() ? nullptr : &found->second;
}

const MapInfo& GameData::MapById(std::string_view id) const {
    // A linear search in the order of the data; the first of several equal ids is found.
    const auto found = std::ranges::find(Maps, id, &MapInfo::ID);
    Require(found != Maps.end(), "There is no such map");
    return *found;
}

}  // namespace tarnwick::host
