/*
 * Checks how records turn into text and back, in a JSON form and a flat form, and some game rules
 * that live in them. A record lists its fields once in Fields: JSON uses the names given there,
 * and the flat form joins the short marks into keys. Hit, Fighter and Twins exist to try the flat
 * form and its options. The later tests cover chips, chests, quests, scores, maps and modes.
 */
#include "backend/Throws.h"
#include "game/backend/BattleModes.h"
#include "game/backend/BattleRecords.h"
#include "game/backend/Envelopes.h"
#include "game/backend/FlatSerializer.h"
#include "game/backend/Map.h"
#include "game/backend/PlayerRecords.h"
#include "game/backend/SocialRecords.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;

Map Table(std::string_view json) {
    return *DataValue::FromJson(json).As<TablePtr>();
}

TEST(RecordJson, WritesInTableOrderAndCanLeaveDefaultsOut) {
    BattleFinishModel report{.RoomId = "r\"1"};
    report.Team1.Users.push_back({.Id = "мир", .Stats = {.Kills = 4, .WeaponDamage = {{WeaponType::Pistol, 30}}}});
    // Kills was set in Stats alone, but is written beside it too. Defaults are left out, yet an
    // empty list stays, as Team2 shows.
    EXPECT_EQ(
        ToJson(report, false, true),
        R"({"RoomId":"r\"1","Team1":{"Users":[{"Id":"мир","Kills":4,"Stats":{"Kills":4,"WeaponDamage":{"Pistol":30}}}]},)"
        R"("Team2":{"Users":[]}})");
    EXPECT_EQ(ToJson(FromJson<BattleFinishModel>(ToJson(report, true))), ToJson(report));
    EXPECT_EQ(ToJson(ServerRequest{.Data = "x"}), R"({"Id":null,"Data":"x"})");
    EXPECT_EQ(ToJson(ClanSearchResult{}, true), "{\n  \"Clans\": [],\n  \"IsOwnOutside\": false\n}");
}

TEST(RecordJson, ReadsLooselyButRefusesWhatDoesNotFit) {
    // Names match in any letter case, and unknown ones are skipped. HasFreeSpace is worked out,
    // not read: it stays false here although the text says true.
    const auto clan = FromJson<Clan>(R"({"NAME":"a","other":[1],"UserIds":null,"Icon":"AQI=","HasFreeSpace":true})");
    EXPECT_EQ(clan.Name, "a");
    EXPECT_THAT(clan.Icon, ElementsAre(1, 2));
    EXPECT_FALSE(clan.HasFreeSpace());
    // 01:30 at two hours ahead is 23:30 UTC on the day before, the 29th in a leap year; the
    // fraction is cut to milliseconds.
    EXPECT_EQ(FormatDateTime(FromJson<Season>(R"({"EndTime":"2024-03-01T01:30:00.1234567+02:00"})").EndTime),
              "2024-02-29T23:30:00.123Z");

    // 3000000000 is above the int limit of 2147483647. Null is refused for a number, though the
    // list above takes it.
    for (const char* text : {"", "null", "[]", R"({"Medals":3000000000})", R"({"Medals":1.5})", R"({"Medals":null})",
                             R"({"UserIds":5})", R"({"Name":{}})", R"({"Icon":"*"})", "{\"Name\":\"\xFF\"}"})
        EXPECT_THROW(FromJson<Clan>(text), Error) << text;
    EXPECT_THROW(FromJson<Season>(R"({"EndTime":"2023-02-29"})"), Error);
    EXPECT_THROW(FromJson<AdPotentialReward>(R"({"Ratio":1e300})"), Error);
    EXPECT_ERROR(ParseJson(std::string(100'000, '[') + std::string(100'000, ']')), "deeply");
}

struct Hit {
    int Player = 0;
    WeaponType Weapon{};
    void Fields(FieldVisitor& field) {
        field("Player", Player, "pi");
        field("Weapon", Weapon, "w");
    }
};

struct Fighter final : ICustomSerialization {
    std::vector<Hit> Hits;
    BattleStats Stats;
    std::optional<std::string> Title;
    int Unmarked = 0;
    std::vector<std::string> Items;

    void Fields(FieldVisitor& field) {
        field.Options.IgnoreNonMarked = true;
        field("Hits", Hits, "h");
        field("Stats", Stats, "bs");
        field("Title", Title, "t");
        field("Unmarked", Unmarked);
    }
    // Items is not among the Fields, so this pair of hooks carries it. Both must build the same
    // key: the prefix m and id lead to mid0 and mid1.
    void OnSerialize(const std::string& prefix, const FlatSetter& setAction) const override {
        FlatSerializer::Write(prefix + "id", Items, setAction);
    }
    void OnDeserialize(const std::string& prefix, const FlatGetter& getFunc, const FlatKeys& allKeys) override {
        Items = FlatSerializer::Read<std::vector<std::string>>(prefix + "id", getFunc, allKeys);
    }
};

TEST(FlatForm, NestsKeysAndReadsThemBack) {
    Fighter fighter;
    fighter.Hits = {{7, WeaponType::Rifle}, {8, WeaponType::Melee}};
    fighter.Stats = {.Kills = 3, .WeaponDamage = {{WeaponType::Pistol, 120}, {WeaponType::Rifle, 80}}};
    fighter.Unmarked = 5;
    fighter.Items = {"a", "b"};
    FlatPairs pairs;
    FlatSerializer::Serialize(fighter, pairs, "m");

    std::string shown;
    for (const auto& [key, value] : pairs) shown += key + "=" + KeyText(value) + " ";
    // A key is the prefix, then the marks and indexes on the way down: m, h, 0, pi for the first
    // hit. Map entries use the enum's number and a _, so mbswd2_ is the damage of Pistol. Title
    // has no value and gets no key, while zeros are written. The pairs come out sorted, not in the
    // order of Fields.
    EXPECT_EQ(shown,
              "mbsk=3 mbskg=0 mbskh=0 mbspa=0 mbspar=0 mbspm=0 mbswd2_=120 mbswd6_=80 mh0pi=7 mh0w=6 mh1pi=8 mh1w=1 "
              "mid0=a mid1=b ");

    const auto copy = FlatSerializer::Deserialize<Fighter>(pairs, "m");
    // Unmarked has no key in the pairs, so the copy holds its default of 0 and the original is set
    // to match.
    fighter.Unmarked = 0;
    EXPECT_EQ(ToJson(copy), ToJson(fighter));
    EXPECT_EQ(copy.Items, fighter.Items);

    // The second hit still has mh1pi. An element that is only partly there is an error and is not
    // filled with defaults.
    pairs.erase("mh1w");
    EXPECT_ERROR(FlatSerializer::Deserialize<Fighter>(pairs, "m"), "Error deserialize: Hits");
}

struct Twins {
    OptionsAttribute Options;
    int First = 1, Second = 2, Third = 3;
    void Fields(FieldVisitor& field) {
        field.Options = Options;
        field("First", First, "x");
        field("Second", Second, "x");
        field("Third", Third, IgnoreAttribute{});
    }
};

TEST(FlatForm, FollowsTheOptions) {
    FlatPairs pairs;
    FlatSerializer::Serialize(Twins{{.DisableAutoSerialization = true}}, pairs);
    EXPECT_TRUE(pairs.empty());
    // First and Second share the key x. That is an error unless duplicates are ignored, and then
    // the later value, 2, stays.
    EXPECT_ERROR(FlatSerializer::Serialize(Twins{}, pairs), "Duplicate key: x");
    FlatSerializer::Serialize(Twins{{.IgnoreDuplicates = true}}, pairs);
    EXPECT_EQ(pairs, (FlatPairs{{"x", std::int64_t{2}}}));
}

TEST(Records, ChipsAndChests) {
    const Chip chip = Chip::DeserializeFromString("6_3_2_9");
    EXPECT_EQ(chip.SerializeToString(), "6_3_2");
    EXPECT_EQ((RouletteItem{.Type = RouletteItemType::Chip, .Chip = chip}.ToString()), "Chip Rifle Epic Capacity");
    for (const char* text : {"", "1_2", "1_2_x", "1_2_3_"}) EXPECT_THROW(Chip::DeserializeFromString(text), Error);

    // The expected costs fit factors of 0.7 and 1.3 with halves going to the even neighbour: 15
    // gives 10.5 and so 10, 5 gives 3.5 and so 4, and 25 gives 32.5 and so 32.
    EXPECT_THAT(Chip{}.UpgradeCostGet({15, 5}), ElementsAre(10, 4));
    EXPECT_THAT((Chip{.Quality = ChipQuality::Unique}.UpgradeCostGet({25, 15})), ElementsAre(32, 20));
    EXPECT_THROW(chip.UpgradeCostGet({1}), Error);

    EXPECT_EQ(Clan::MedalsForNextChest(2), 306);
    EXPECT_EQ(Clan::MedalsForNextChest(5), 1641);
    EXPECT_GT(Clan::MedalsForNextChest(1000), 0);
}

TEST(Records, ABattleAdvancesTheActiveQuests) {
    using enum DailyQuestType;
    UserDailyQuestColl quests{{{1, WeaponDamageShotgun, 100, true}, {2, BattleWin, 100, true}, {3, Kills, 100, false}}};
    const BattleStats stats{.Kills = 20, .WeaponDamage = {{WeaponType::Shotgun, 350}}};
    const auto completed = [&](bool isWinner) {
        std::vector<int> ids;
        for (const UserDailyQuest& quest : quests.UpdateOnBattleFinish(stats, isWinner)) ids.push_back(quest.Id);
        return ids;
    };
    EXPECT_THAT(completed(false), testing::IsEmpty());
    const auto unwalked = quests.UpdateOnBattleFinish(stats, true);  // Changes nothing until it is walked.
    EXPECT_EQ(quests.GetById(1).Count, 350);
    // Shotgun damage reaches 700 here and completes quest 1, which the next battle does not report
    // again. Quest 2 counts the two walked wins; quest 3 is not active and stays at 0 despite the
    // kills.
    EXPECT_THAT(completed(true), ElementsAre(1));
    EXPECT_THAT(completed(true), testing::IsEmpty());
    EXPECT_EQ(quests.GetById(2).Count, 2);
    EXPECT_EQ(quests.GetById(3).Count, 0);
    EXPECT_THROW(quests.GetById(4), Error);
}

TEST(Records, ReportsRankAndJudge) {
    // With equal points Team is a draw, while CapturePoint falls back on the scores. In
    // CaptureFlag 5 points against 2 win despite the lower score.
    EXPECT_EQ(BattleFinishModel::VictoryOver(BattleMode::Team, 10, 50, 3, 3), 0);
    EXPECT_EQ(BattleFinishModel::VictoryOver(BattleMode::CapturePoint, 10, 50, 3, 3), -1);
    EXPECT_EQ(BattleFinishModel::VictoryOver(BattleMode::CaptureFlag, 10, 50, 5, 2), 1);

    BattleFinishModel report;
    report.Team2.Users = {{"a", 5}, {"b", 9}, {"c", 5}};
    // b leads with 9; a and c tie at 5 and keep their order. Numbers start at 1.
    report.TeamByUserId("c").SortByScores();
    EXPECT_EQ(report.Team2.UserNumber("a"), 2);
    EXPECT_EQ(report.Team2.UserNumber("c"), 3);
    EXPECT_ERROR(report.TeamByUserId("d"), "TeamUser not found: d");
    EXPECT_ERROR(report.Team2.HasScores("d"), "TeamUser not found2: d");
}

TEST(Records, MapsAndModesComeFromTheGameData) {
    using enum BattleMode;
    MapInfo map;
    // The place in the list stands for the mode, and a 1 allows it; the 2 does not. Loading again
    // replaces the modes and does not add to them.
    EXPECT_TRUE(map.Load(Table(R"({"modes": [0, 1, 1, 2, 1]})")));
    EXPECT_THAT(map.AllowedModes, ElementsAre(Team, CaptureFlag, CapturePoint));
    EXPECT_TRUE(map.Load(Table(R"({"modes": [1]})")));
    EXPECT_THAT(map.AllowedModes, ElementsAre(Deathmatch));
    EXPECT_FALSE(map.Load(Table("{}")));
    EXPECT_THROW(map.Load(Table(R"({"modes": [1.0]})")), Error);

    Map section;
    for (const char* name : {"Duel", "Team", "Deathmatch", "CaptureFlag"}) section.Add(name, Map{{"name", name}});
    EXPECT_ERROR(BattleModeInfo::ReadItems(section), "CapturePoint");
    // An entry is known by its name, not its key: "points" supplies the CapturePoint that was
    // missing.
    section.Join({{"points", Map{{"name", "CapturePoint"}}}, {"later", Map{{"name", "Duel"}, {"max_players", 2}}}});
    const std::vector<BattleModeInfo> modes = BattleModeInfo::ReadItems(section);
    ASSERT_EQ(modes.size(), 8u);
    EXPECT_EQ(modes[5].MaxPlayers, 2);
    EXPECT_FALSE(modes[2].IsEnabled);
    // Letter case counts here, unlike in the reading of Fruit from a Map: "Team" was accepted
    // above.
    EXPECT_THROW(BattleModeInfo().Load({{"name", "team"}}), Error);
}

}  // namespace
}  // namespace tarnwick
