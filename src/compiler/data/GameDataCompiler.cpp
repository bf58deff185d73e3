/*
 * Compiles the JSON files under data/ into four AMF files: two with the catalogue's items, one
 * with prices and one for the host. Levels are read first, because their number limits the levels
 * that items and rules may ask for. The catalogue follows, and the rules are then checked against
 * it. Reading a field both checks it and marks it as known, since at the end each file rejects
 * what nobody has read. That is why many checks below read a value and drop the result.
 */
#include "compiler/data/GameDataCompiler.h"

#include <deque>

#include "compiler/data/Catalogue.h"
#include "game/backend/Amf.h"
#include "game/backend/BattleModes.h"

namespace tarnwick::compiler {
namespace {

constexpr int kLargestRoom = 20;
constexpr int kActiveQuests = 3;
constexpr double kFullTurn = 360;
constexpr double kNarrowestView = 10;
constexpr double kWidestView = 150;

/// The names that the game reads. "TWK44_v1" is not a slip.
constexpr const char* kConstants[] = {"WalkSpeed",
                                      "WalkSpeedMobile",
                                      "WalkSpeedHeavy",
                                      "PistolDispersionMobile",
                                      "StartBuffDuration",
                                      "StartBuffDamage",
                                      "StartBuffArmor",
                                      "WalkAudioDelay",
                                      "WalkAudioDelayHeavy",
                                      "TWK22_t1",
                                      "TWK22_v1",
                                      "TWK22_v2",
                                      "TWK22_t2",
                                      "TWK22_v3",
                                      "TWK22_v4",
                                      "TWK22_t3",
                                      "TWK22_t4",
                                      "TWK22_v5",
                                      "TWK44_v1",
                                      "TWK45_t1",
                                      "TWK45_t2",
                                      "CapturePointVictoryPoints"};

// A negative id marks a mode that cannot be played. Modes and World both start from this list, so
// they agree on which modes need a row and a map.
std::vector<BattleMode> PlayableModes() {
    auto modes = EnumValues<BattleMode>();
    std::erase_if(modes, [](BattleMode mode) { return BattleModeExtension::ToId(mode) < 0; });
    return modes;
}

Map Levels(const JsonSource& source) {
    Map levels;
    for (const JsonSource& row : source.Members()) {
        // The number of levels so far gives the next one, so keys must run "1", "2", "3" without a
        // gap. After "1", a row "3" fails as standing where level 2 belongs. This is what lets the
        // caller take the count as the top level.
        const int level = static_cast<int>(levels.Count()) + 1;
        if (row.Key() != std::to_string(level)) row.Fail(fmt::format("stands where level {} belongs", level));
        // Nobody earns the first level, so it may need 0 experience, and its rewards are written
        // as 0 without looking at the source.
        const bool isReached = level > 1;
        levels.Add(row.Key(), Map{{"level", level},
                                  {"exp", row["exp"].Int(isReached ? 1 : 0)},
                                  {"coins", isReached ? row["coins"].Int() : 0},
                                  {"crystals", isReached ? row["crystals"].Int() : 0}});
    }
    return levels;
}

Map Modes(const JsonSource& source) {
    Map modes;
    // Goes through the playable modes and not the rows of the file, so a mode that lacks its row
    // is noticed.
    for (const BattleMode mode : PlayableModes()) {
        const JsonSource& row = source[EnumName(mode)];
        modes.Add(row.Key(), Map{{"name", mode},
                                 {"max_players", row["max_players"].Int(2, kLargestRoom)},
                                 {"duration", row["duration"].Int(1)}});
    }
    return modes;
}

Map World(const JsonSource& source) {
    Map world;
    // Starts with every playable mode, and each map strikes out those that it allows. What is left
    // at the end has no map and fails the build; the message names just the first.
    std::vector<BattleMode> homeless = PlayableModes();
    for (const JsonSource& map : source.Members()) {
        // One slot for each playable mode, 1 where the map allows it. A mode's slot is its id less
        // one, so id 3 sets slot 2. That needs ids that run from 1 without gaps; `at` throws for
        // one outside the list.
        DataList allowed(PlayableModes().size(), DataValue(0));
        for (const JsonSource& name : map["modes"].Elements()) {
            const auto mode = name.Enum<BattleMode>();
            if (BattleModeExtension::ToId(mode) < 0) name.Fail("cannot be played");
            allowed.at(BattleModeExtension::ToId(mode) - 1) = 1;
            // Does nothing for a mode that an earlier map has struck out, so several maps may
            // share a mode.
            std::erase(homeless, mode);
        }
        world.Add(map.Key(), Map{{"id", map.Key()},
                                 {"file", map.Key()},
                                 {"players", map["players"].Int(2, kLargestRoom)},
                                 {"modes", std::move(allowed)},
                                 {"clip_far", map["clip_far"].Int(1)},
                                 {"clear", map["clear"].Text()}});
    }
    if (!homeless.empty()) source.Fail("needs a map for " + EnumName(homeless.front()));
    return world;
}

Map Cameras(const JsonSource& source) {
    Map cameras;
    // Every kind of camera gets its row, since any item may refer to it by number.
    for (const ItemCamera kind : EnumValues<ItemCamera>()) {
        const JsonSource& row = source[EnumName(kind)];
        Map camera{{"id", static_cast<int>(kind)},
                   {"sceneFOV", row["weapon_fov"].Number(kNarrowestView, kWidestView)},
                   {"worldFOV", row["world_fov"].Number(kNarrowestView, kWidestView)}};
        // The names must be std::string: adding a char to one appends it, while adding it to a
        // plain literal would move the pointer. "position" and axis 0 give the key "positionX".
        for (const std::string name : {"position", "rotation"}) {
            const auto& axes = row[name].Elements();
            if (axes.size() != 3) row[name].Fail("must be three numbers");
            for (int axis = 0; axis < 3; ++axis)
                camera.Add(name + "XYZ"[axis], axes[axis].Number(-kFullTurn, kFullTurn));
        }
        cameras.Add(row.Key(), std::move(camera));
    }
    return cameras;
}

Map Constants(const JsonSource& source) {
    Map constants;
    for (const char* name : kConstants) {
        // A constant may be missing from the source and is then left out of the table. The lower
        // bound is -1, so that value is allowed too.
        if (const JsonSource* value = source.Find(name)) constants.Add(name, Map{{"value", value->Number(-1)}});
    }
    return constants;
}

struct Bank {
    Map Prices;
    Map Products;
};

Bank ReadBank(const JsonSource& source) {
    Bank bank;
    for (const JsonSource& pack : source.Members()) {
        std::string key = pack.Key();
        // Prices are stored under the lower-case key and products under the key as written. The
        // parameter is an unsigned char because tolower is undefined for negative values.
        std::ranges::transform(key, key.begin(), [](unsigned char c) { return std::tolower(c); });
        // Without this check "Gold" and "gold" would claim the same price entry.
        if (bank.Prices.ContainsKey(key)) pack.Fail("differs from another pack only in letter case");
        bank.Prices.Add(key, Map{{"RU", pack["rub"].Number()}, {"US", pack["usd"].Number()}});

        const int amount = pack["amount"].Int(1);
        // A fraction of the amount, from 0 to 1. With an amount of 10 and a bonus of 0.25, "Value"
        // is 12.5 rounded to 13, and "OldValue" stays 10.
        const double bonus = pack.Find("bonus") ? pack["bonus"].Number(0, 1) : 0;
        bank.Products.Add(pack.Key(), Map{{"Name", pack["name"].Text()},
                                          {"Currency", static_cast<int>(pack["currency"].Enum<ProductCurrency>())},
                                          {"IsBestChoice", pack.Find("best") && pack["best"].Flag()},
                                          {"Value", static_cast<int>(std::lround(amount * (1 + bonus)))},
                                          {"OldValue", amount},
                                          {"AmountModifier", bonus}});
    }
    return bank;
}

void CheckCounts(const JsonSource& source, std::initializer_list<const char*> keys) {
    for (const char* key : keys) source[key].Int();
}

void CheckAmount(const Map& item, const JsonSource& amount) {
    // The range is checked first, so an amount below 1 fails for any item, and only a larger one
    // than 1 asks whether the item stacks.
    if (amount.Int(1) > 1 && !Catalogue::Stacks(item)) amount.Fail("must be 1: only grenades and medkits stack");
}

void CheckStart(const JsonSource& start, const Catalogue& catalogue, int topLevel) {
    start["level"].Int(1, topLevel);
    start["health"].Int(1);
    CheckCounts(start, {"coins", "crystals", "chest_keys"});
    // The key is the item's id and the value is how many of it a player starts with.
    for (const JsonSource& item : start["items"].Members()) CheckAmount(catalogue.Item(item.Key(), item), item);
    for (const JsonSource& chip : start["chips"].Elements()) {
        chip["weapon"].Enum<WeaponType>();
        chip["quality"].Enum<ChipQuality>();
        chip["target"].Enum<ChipTarget>();
    }
    for (const char* list : {"first_names", "last_names"}) {
        for (const JsonSource& name : start[list].Elements()) name.Text();
    }
}

void CheckDaily(const JsonSource& daily) {
    CheckCounts(daily, {"chest_keys", "all_done_crystals"});
    const auto& quests = daily["quest_coins"].Members();
    for (const JsonSource& quest : quests) {
        quest.KeyAsEnum<DailyQuestType>();
        quest.Int();
    }
    // The kinds must cover the active quests and the spare ones together: with 2 spare quests at
    // least 3 + 2 = 5 kinds are needed.
    if (std::ssize(quests) < kActiveQuests + daily["spare_quests"].Int()) {
        daily["quest_coins"].Fail("has too few kinds to fill a day");
    }
}

void CheckPrize(const JsonSource& prize, const Catalogue& catalogue) {
    prize["weight"].Int(1);
    switch (prize["type"].Enum<RouletteItemType>()) {
        // Needs no break, because Fail throws.
        case RouletteItemType::None: prize["type"].Fail("is no prize");
        case RouletteItemType::Coin:
        case RouletteItemType::Crystal: prize["amount"].Int(1); break;
        case RouletteItemType::Item:
            // The lookup comes first, so an unknown id is reported before its amount is judged.
            CheckAmount(catalogue.Item(prize["item"].Text(), prize["item"]), prize["amount"]);
            break;
        case RouletteItemType::Chip: prize["quality"].Enum<ChipQuality>(); break;
        case RouletteItemType::ChestKey: break;
    }
}

/// The rules reach the host as they are written, so checking them is all there is to do.
void CheckRules(const JsonSource& rules, const Catalogue& catalogue, int topLevel) {
    // The build record job takes the client's version from this same field.
    rules["client_version"].Int();
    CheckStart(rules["start"], catalogue, topLevel);
    CheckDaily(rules["daily"]);
    for (const JsonSource& prize : rules["roulette"].Elements()) CheckPrize(prize, catalogue);

    const JsonSource& battle = rules["battle"];
    CheckCounts(battle, {"max_scores", "paid_rounds_per_hour"});
    for (const char* pay : {"played", "per_100_scores", "victory"})
        CheckCounts(battle[pay], {"coins", "exp", "medals"});

    const JsonSource& clan = rules["clan"];
    // The inner read gives the lower bound of the outer one: with 10 places, a "max_places" of 9
    // fails.
    clan["max_places"].Int(clan["places"].Int(1));
    clan["icons"].Int(1);
    CheckCounts(clan["chest"], {"coins", "crystals"});
    for (const JsonSource& crystals : clan["season_crystals"].Elements()) crystals.Int(1);

    rules["video"]["bonus_percent"].Int(0, 100);
    CheckCounts(rules["video"]["welcome"], {"coins", "crystals"});
}

std::string Encoded(Map table) {
    Bytes bytes;
    AmfSerializer::Serialize(std::move(table), bytes);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

std::map<std::string, std::string> CompileGameData(const ReadSource& read) {
    // A deque, because `load` hands out references that must outlive later loads. A vector would
    // move its elements as it grows and leave `rules` dangling.
    std::deque<JsonSource> files;
    const auto load = [&](const std::string& name) -> const JsonSource& {
        const std::string path = "data/" + name;
        return files.emplace_back(JsonSource::Parse(path, read(path)));
    };

    const Map levels = Levels(load("levels.json"));
    const int topLevel = static_cast<int>(levels.Count());
    Catalogue catalogue(topLevel);
    for (const JsonSource& item : load("weapons.json").Members()) catalogue.AddWeapon(item);
    for (const JsonSource& item : load("armor.json").Members()) catalogue.AddArmor(item);
    for (const JsonSource& item : load("skins.json").Members()) catalogue.AddSkin(item);
    for (const JsonSource& item : load("medkits.json").Members()) catalogue.AddMedkit(item);
    for (const JsonSource& item : load("packs.json").Members()) catalogue.AddPack(item);
    const Bank bank = ReadBank(load("bank.json"));
    const JsonSource& rules = load("rules.json");
    // Comes after the whole catalogue is filled, since starting items and prizes may name any item
    // in it.
    CheckRules(rules, catalogue, topLevel);

    std::map<std::string, std::string> compiled;
    compiled["data.amf"] = Encoded({{"world", World(load("maps.json"))},
                                    {"camera", Cameras(load("cameras.json"))},
                                    {"level", levels},
                                    {"mode", Modes(load("modes.json"))},
                                    {"pack", catalogue.Packs()},
                                    {"constants", Constants(load("constants.json"))},
                                    {"item", catalogue.Items()}});
    // The same items as in data.amf, without the other sections.
    compiled["data_mob.amf"] = Encoded({{"item", catalogue.Items()}});
    compiled["mobile.amf"] = Encoded({{"prices", bank.Prices}});
    compiled["host/rules.amf"] = Encoded({{"rules", rules.ToData()}, {"products", bank.Products}});
    // Must stay after the last table is built. Maps, cameras, modes and constants are read only
    // while data.amf is put together, and an earlier check would take their fields for unread
    // ones.
    for (const JsonSource& file : files) file.RejectUnread();
    return compiled;
}

}  // namespace tarnwick::compiler
