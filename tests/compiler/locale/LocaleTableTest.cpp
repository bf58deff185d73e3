/*
 * Checks how text tables are read and how a content folder's tables are compiled into one
 * serialized map. The first tests hand table texts straight to the reader and compare the rows,
 * the slots and tags, and the errors. The later ones write a small content folder that has every
 * key the compiler asks for, then leave one out or give one twice. Both groups turn an Error into
 * its text and a success into "no error", so one list of cases can hold both outcomes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "compiler/locale/LocaleTable.h"
#include "engine/base/Text.h"
#include "game/backend/Amf.h"
#include "game/backend/Enums.h"
#include "game/backend/Map.h"
#include "support/TemporaryFolder.h"

namespace tarnwick::compiler::locale {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr std::string_view kHeader = "key | en | ru | de | fr | ja | zh-Hans-CN | es | it | ko\n";

std::string Failure(std::string_view text) {
    try {
        // The path is only the name that messages carry; the table comes from the argument and no
        // file is opened.
        ReadTextTable("locale/bad.texts", text);
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

/// A row with the same text in every language.
std::string Row(std::string_view key, std::string_view text) {
    std::string row(key);
    // One cell for each column: with nine columns, Row("ok", "fine") is the key followed by nine
    // times "fine".
    for (size_t i = 0; i < kColumns.size(); ++i) row += fmt::format(" | {}", text);
    return row + "\n";
}

// The header runs backwards, yet the texts must come out in the fixed order that starts with en
// and ends with ko.
TEST(LocaleTableTest, ReadsTheColumnsInAnyOrderAndKeepsQuotedSpaces) {
    const auto rows =
        ReadTextTable("locale/a.texts",
                      "# a comment\n"
                      "key | ko | it | es | zh-Hans-CN | ja | fr | de | ru | en\n"
                      "\n"
                      "level_0 | 레벨 {0} | Livello {0} | Nivel {0} | 等级 {0} | レベル {0} | Niveau {0} | "
                      "Level {0} | Уровень {0} | Level {0}\n"
                      "mouse_sensitivity_ | \"감도: \" | x | x | x | x | x | x | x | \"Sensitivity: \"\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Key, "level_0");
    EXPECT_EQ(rows[0].Line, 4);
    EXPECT_THAT(rows[0].Texts, ElementsAre("Level {0}", "Уровень {0}", "Level {0}", "Niveau {0}", "レベル {0}",
                                           "等级 {0}", "Nivel {0}", "Livello {0}", "레벨 {0}"));
    // Cells are trimmed, so only the quotes keep the space after the colon; the quotes themselves
    // are dropped.
    EXPECT_EQ(rows[1].Texts.front(), "Sensitivity: ");
    EXPECT_EQ(rows[1].Texts.back(), "감도: ");
}

TEST(LocaleTableTest, ComparesSlotsAndTagsButNotTheirOrder) {
    // The marks come back sorted. The doubled braces around 2 are plain text and give none, and
    // the slot inside the color tag belongs to the tag and is not listed again.
    EXPECT_THAT(Marks("<color=#{0}>{1}</color> {{2}} {0:00}<br>"),
                ElementsAre("</color>", "<br>", "<color=#{0}>", "{0:00}", "{1}"));
    // Sorting is what makes two languages equal that use the same slots in another order.
    EXPECT_EQ(Marks("{1} von {0}"), Marks("{0} of {1}"));
    // The format is part of the slot, so a translation that loses it is a mismatch.
    EXPECT_NE(Marks("{0}"), Marks("{0:00}"));
    EXPECT_TRUE(Marks("[{G}] a < b > c {}").empty());
}

TEST(LocaleTableTest, FailsOnAMistakeWithItsFileAndLine) {
    struct Case {
        std::string Text, Expected;
    };
    // Put before or after a bad row to show that the line number is counted and that a correct row
    // brings no error.
    const std::string good = Row("ok", "fine");
    const Case cases[] = {
        {"level_0 | Level\n", "locale/bad.texts:1: the first line names the columns"},
        {"key | en | ru | de | fr | ja | zh | es | it | ko\n", ":1: \"zh\" is no language"},
        {"key | en | ru | de | fr | ja | zh-Hans-CN | es | it\n", ":1: the column \"ko\" is missing"},
        {"key | en | en | ru | de | fr | ja | zh-Hans-CN | es | it | ko\n", ":1: two columns are \"en\""},
        // A missing text: an empty cell, and a row that ends early.
        {std::string(kHeader) + good + "b | B | Б | B | B | B | B |  | B | B\n", ":3: \"b\" has no text in \"es\""},
        {std::string(kHeader) + "c | C | C | C\n", ":2: \"c\" has no text in \"fr\""},
        {std::string(kHeader) + Row("d", "D") + "\n" + Row("d", "D"), ":4: the key \"d\" stands on line 2 already"},
        {std::string(kHeader) + Row("e", "E") + good, "no error"},
        {std::string(kHeader) + "f | F | F | F | F | F | F | F | F | F | F\n", ":2: \"f\" has more texts than"},
        // Slot mismatches: a lost slot, a renumbered one, a changed format and a lost tag.
        {std::string(kHeader) + "g | {0} g | {0} | {0} | {0} | g | {0} | {0} | {0} | {0}\n",
         ":2: the slots and tags of \"g\" in \"ja\" are [], in \"en\" [{0}]"},
        {std::string(kHeader) + "h | {0} | {0} | {1} | {0} | {0} | {0} | {0} | {0} | {0}\n", "in \"de\" are [{1}]"},
        {std::string(kHeader) + "i | {0:00} | {0:00} | {0:00} | {0} | {0:00} | {0:00} | {0:00} | {0:00} | {0:00}\n",
         "in \"fr\" are [{0}], in \"en\" [{0:00}]"},
        {std::string(kHeader) + "j | <color=#fff>J</color> | <color=#fff>J</color> | J | J | J | J | J | J | J\n",
         "in \"de\" are [], in \"en\" [</color> <color=#fff>]"},
        // A key that says that callers fill a slot.
        {std::string(kHeader) + Row("level_0", "Level"), ":2: \"level_0\" is filled with a value for {0}"},
        {std::string(kHeader) + Row("player_levels_0__1", "{0}+"),
         "\"player_levels_0__1\" is filled with a value for {1}"},
        {std::string(kHeader) + Row("mapname_map_05", "Map") + Row("help_text_mobile_10", "Ten"), "no error"},
        {std::string(kHeader) + "two words | a | a | a | a | a | a | a | a | a\n", ":2: \"two words\" is not a key"},
        {"# nothing\n", ":1: the file names no columns"},
    };
    for (const Case& c : cases) EXPECT_THAT(Failure(c.Text), HasSubstr(c.Expected)) << c.Text;
}

/// A content folder whose table has the texts that the game needs, and one item.
struct LocaleCompileTest : testing::Test {
    TemporaryFolder folder;
    // The two macros turn the game's own key list into strings, so a key added there is expected
    // here without further work. The help texts for mobile stand with 2 before 1, so a compiler
    // that sorted its rows would fail the test of their order.
    std::vector<std::string> keys = {
#define KEY(name) #name,
#define KEY_AS(name, key) key,
#include "game/locale/Keys.inc"
#undef KEY
#undef KEY_AS
        "item_pi_1_name", "product_SCPack", "help_text_mobile_2", "help_text_mobile_1", "help_text_desk_1"};

    LocaleCompileTest() {
        // Keys for modes and quests are built from the enums, so a new value asks for its texts at
        // once.
        for (const BattleMode mode : EnumValues<BattleMode>()) {
            keys.push_back("modename_" + EnumName(mode));
            keys.push_back("modedescription_" + EnumName(mode));
        }
        for (const DailyQuestType type : EnumValues<DailyQuestType>()) {
            keys.push_back(fmt::format("daily_{}_title", EnumName(type)));
        }
        // The id is in capitals while its key above is item_pi_1_name; the pack in bank.json keeps
        // its capitals in product_SCPack. The remaining item files are empty objects and ask for
        // no texts.
        Write("data/weapons.json", R"({"PI_1": {"name": "Wren"}})");
        for (const char* file : {"armor", "skins", "medkits", "packs"}) Write(fmt::format("data/{}.json", file), "{}");
        Write("data/bank.json", R"({"SCPack": {}})");
    }

    void Write(const std::string& path, std::string_view text) {
        std::filesystem::create_directories((folder.Path() / path).parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before anything reads it. Writing the same path again replaces the old content.
        std::ofstream(folder.Path() / path) << text;
    }

    // Writes a row for each key but the skipped one, in the order of `keys`.
    void WriteTable(std::string_view skipped = "") {
        std::string table(kHeader);
        for (const std::string& key : keys) {
            // Every key that says that it takes values finds them.
            if (key != skipped) table += Row(key, "{0} {1} " + key);
        }
        Write("locale/all.texts", table);
    }

    std::string Compile() {
        Job job({folder.Path()});
        return CompileLocale(job);
    }

    // Inside the fixture's tests this hides the free function of the same name, which reads a text
    // and not the folder.
    std::string Failure() {
        try {
            Compile();
        } catch (const Error& error) {
            return error.what();
        }
        return "no error";
    }
};

TEST_F(LocaleCompileTest, WritesOneRowPerKeyInTheTablesOrderWithEveryColumn) {
    WriteTable();
    // A second table file, whose single row must follow all those of the first. Its letters differ
    // by column, so a text in the wrong language shows up.
    Write("locale/more.texts", std::string(kHeader) + "zz_extra | A | Б | C | D | E | F | G | H | I\n");
    const std::string bytes = Compile();
    const Map table = AmfSerializer::DeserializeMap(Bytes(bytes.begin(), bytes.end()));

    std::vector<std::string> order;
    for (const Map& row : table.Items()) order.push_back(row.Value<std::string>("key"));
    std::vector<std::string> expected = keys;
    expected.push_back("zz_extra");
    EXPECT_EQ(order, expected);

    const Map extra = table.MapGet("zz_extra");
    // The languages and the key itself.
    EXPECT_EQ(extra.Count(), kColumns.size() + 1);
    EXPECT_EQ(extra.Value<std::string>("en"), "A");
    EXPECT_EQ(extra.Value<std::string>("ru"), "Б");
    EXPECT_EQ(extra.Value<std::string>("zh-Hans-CN"), "F");
    EXPECT_EQ(extra.Value<std::string>("ko"), "I");
    EXPECT_EQ(table.MapGet("level_0").Value<std::string>("ja"), "{0} {1} level_0");
}

TEST_F(LocaleCompileTest, FailsOnAKeyThatTheGameReadsAndTheTableLacks) {
    struct Case {
        std::string Skipped, Expected;
    };
    // Each case takes one key from a table that is otherwise complete. The last one removes the
    // only desk help text that the fixture adds, so the message names the beginning of a key and
    // not a whole key.
    const Case cases[] = {
        {"the_sith", "\"the_sith\" (the game reads it by name)"},
        {"_players_left_the_match", "\"_players_left_the_match\" (the game reads it by name)"},
        // The item's id is in capitals in the data; its key is in lower case.
        {"item_pi_1_name", "\"item_pi_1_name\" (it names an item of data/weapons.json)"},
        {"product_SCPack", "\"product_SCPack\" (it names a pack of data/bank.json)"},
        {"modedescription_Duel", "\"modedescription_Duel\" (it describes a battle mode)"},
        {"daily_KillsGrenade_title", "\"daily_KillsGrenade_title\" (it names a daily quest)"},
        {"help_text_desk_1", "a key that starts with \"help_text_desk\""},
    };
    for (const Case& c : cases) {
        // Overwrites the table of the case before, which brings its skipped key back.
        WriteTable(c.Skipped);
        const std::string failure = Failure();
        EXPECT_THAT(failure, HasSubstr("locale: there are no texts for")) << c.Skipped;
        EXPECT_THAT(failure, HasSubstr(c.Expected)) << c.Skipped;
    }
}

TEST_F(LocaleCompileTest, FailsOnAKeyThatTwoFilesHave) {
    WriteTable();
    Write("locale/more.texts", std::string(kHeader) + "\n" + Row("the_sith", "Enemies"));
    EXPECT_THAT(Failure(), HasSubstr("locale/more.texts:3: the key \"the_sith\" stands in locale/all.texts:"));
}

}  // namespace
}  // namespace tarnwick::compiler::locale
