/*
 * Feeds small hand-made tables to the static LocaleManager and checks what lookups give back:
 * before a table is there, after a change of language, with missing columns, slots and line
 * breaks, and after a table that is refused. A test hands over its table with Use, picks a column
 * with ChangeLocale and then reads through GetString or the accessors of Locale. The manager's
 * state belongs to the whole process, so the fixture resets it on both sides of a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/backend/Map.h"
#include "game/locale/Locale.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;

Map Row(std::string key, std::initializer_list<std::pair<std::string, std::string>> texts) {
    Map row{{"key", std::move(key)}};
    for (const auto& [column, text] : texts) row.Add(column, text);
    return row;
}

struct LocaleManagerTest : testing::Test {
    LocaleManagerTest() { LocaleManager::Reset(); }
    ~LocaleManagerTest() override { LocaleManager::Reset(); }

    static void Use(Map data) { LocaleManager::SetData(std::make_shared<const Map>(std::move(data))); }

    // Other tests lean on the oddities here: only_english has Russian too but no Korean,
    // help_text_mobile_2 has no Russian, and the mobile help rows come in the order 10, 2, 1.
    // Filling a gap or sorting the rows breaks their expectations.
    static Map Table() {
        return {{"0", Row("settings", {{"en", "Settings"}, {"ru", "Настройки"}, {"ko", "설정"}})},
                {"1", Row("level_0", {{"en", "Level {0}"}, {"ru", "Уровень {0}"}, {"ko", "레벨 {0}"}})},
                // Not a row: the table's own values that are no tables are passed over.
                {"version", 3},
                {"2", Row("only_english", {{"en", "Only English"}, {"ru", "Только английский"}})},
                {"3", Row("help_text_mobile_10", {{"en", "Ten"}, {"ru", "Десять"}})},
                {"4", Row("help_text_desk_1", {{"en", "Desk"}, {"ru", "Стол"}})},
                {"5", Row("help_text_mobile_2", {{"en", "Two"}})},
                {"6", Row("help_text_mobile_1", {{"en", "One"}, {"ru", "Один"}})}};
    }
};

TEST_F(LocaleManagerTest, GivesTheMarkOrTheDefaultBeforeAnyTable) {
    EXPECT_EQ(LocaleManager::GetString("settings"), "???");
    EXPECT_EQ(Locale::settings(), "???");
    EXPECT_EQ(LocaleManager::GetStringOrDefault("loading", "x"), "x");
    EXPECT_EQ(LocaleManager::Keys(), std::nullopt);
    EXPECT_THAT(LocaleManager::HelpTexts(true), testing::IsEmpty());
    LocaleManager::ChangeLocale(LocaleCode::en);
    EXPECT_EQ(LocaleManager::GetString("settings"), "???");
}

TEST_F(LocaleManagerTest, TheFirstLookupTakesTheRussianColumnUntilALanguageIsChosen) {
    Use(Table());
    EXPECT_EQ(Locale::settings(), "Настройки");
    LocaleManager::ChangeLocale(LocaleCode::en);
    EXPECT_EQ(Locale::settings(), "Settings");
}

TEST_F(LocaleManagerTest, AChangeOfLanguageReachesEveryLaterLookupAndATableWithoutDataStays) {
    Use(Table());
    LocaleManager::ChangeLocale(LocaleCode::ko);
    EXPECT_EQ(Locale::settings(), "설정");
    // The row has no Korean column.
    EXPECT_EQ(LocaleManager::GetString("only_english"), "???");
    EXPECT_EQ(LocaleManager::GetStringOrDefault("only_english", "fallback"), "fallback");

    LocaleManager::ChangeLocale(LocaleCode::en);
    EXPECT_EQ(LocaleManager::GetString("only_english"), "Only English");
    EXPECT_EQ(Locale::level_0(), "Level {0}");
    EXPECT_EQ(Locale::level_0(7), "Level 7");

    // With no data to read, the change to Russian has no effect: texts stay English, and the keys
    // stay too, in row order and without the version entry.
    LocaleManager::SetData(nullptr);
    LocaleManager::ChangeLocale(LocaleCode::ru);
    EXPECT_EQ(Locale::settings(), "Settings");
    EXPECT_THAT(*LocaleManager::Keys(), ElementsAre("settings", "level_0", "only_english", "help_text_mobile_10",
                                                    "help_text_desk_1", "help_text_mobile_2", "help_text_mobile_1"));
}

TEST_F(LocaleManagerTest, LooksUpByTheRuleOfNullsSlotsBracesAndLineBreaks) {
    struct Case {
        std::string Text;
        std::vector<std::string> Arguments;
        std::string Expected;
    };
    // Only the exact text null counts as missing; other capitals or a leading blank make it an
    // ordinary text. Doubled braces are unescaped only when an argument is passed: {{0}} {0} stays
    // whole without one and becomes {0} x with x.
    const Case cases[] = {
        {"null", {}, "???"},
        {"null", {"x"}, "???"},
        {"Null", {}, "Null"},
        {" null", {}, " null"},
        {"", {}, ""},
        {"one<br>two", {}, "one\ntwo"},
        {"one<BR>two", {}, "one<BR>two"},
        {"Killed by {0}", {}, "Killed by {0}"},
        {"Killed by {0}", {"Ann"}, "Killed by Ann"},
        {"{1} of {0}", {"a", "b"}, "b of a"},
        {"{{0}} {0}", {}, "{{0}} {0}"},
        {"{{0}} {0}", {"x"}, "{0} x"},
        // The line break is replaced after the slots are filled, so an argument's tag breaks too.
        {"[{0}]", {"a<br>b"}, "[a\nb]"},
        // A slot that has no argument stays as it is.
        {"{0} and {1}", {"x"}, "x and {1}"},
    };
    for (const Case& c : cases) {
        Use(Map{{"row", Row("text", {{"fr", c.Text}})}});
        LocaleManager::ChangeLocale(LocaleCode::fr);
        std::string result;
        // The arguments are separate parameters, so their number has to pick the call. A case with
        // three would pass only its first two.
        switch (c.Arguments.size()) {
            case 0: result = LocaleManager::GetString("text"); break;
            case 1: result = LocaleManager::GetString("text", c.Arguments[0]); break;
            default: result = LocaleManager::GetString("text", c.Arguments[0], c.Arguments[1]); break;
        }
        EXPECT_EQ(result, c.Expected) << c.Text;
    }
    EXPECT_EQ(LocaleManager::GetString("absent"), "???");
    // Keys are matched with their case: the table left by the loop has text, not Text.
    EXPECT_EQ(LocaleManager::GetString("Text"), "???");
}

TEST_F(LocaleManagerTest, AMalformedTableLeavesThePreviousOne) {
    Use(Table());
    LocaleManager::ChangeLocale(LocaleCode::en);
    const unsigned version = LocaleManager::Version();
    // The first table has a row without a key, the second has settings twice. Both begin with a
    // good row, so a load that took rows over one by one would show A instead of Settings.
    const Map malformed[] = {
        {{"a", Row("settings", {{"en", "A"}})}, {"b", Map{{"en", "no key"}}}},
        {{"a", Row("settings", {{"en", "A"}})}, {"b", Row("settings", {{"en", "B"}})}},
    };
    for (const Map& data : malformed) {
        Use(data);
        LocaleManager::ChangeLocale(LocaleCode::en);
        EXPECT_EQ(Locale::settings(), "Settings");
        EXPECT_EQ(LocaleManager::Version(), version);
    }
}

TEST_F(LocaleManagerTest, HelpTextsKeepTheRowsOrderForTheDevice) {
    Use(Table());
    LocaleManager::ChangeLocale(LocaleCode::ru);
    EXPECT_THAT(LocaleManager::HelpTexts(true), ElementsAre("Десять", "???", "Один"));
    EXPECT_THAT(LocaleManager::HelpTexts(false), ElementsAre("Стол"));
}

TEST(LanguagesTest, MapsTheSettingToTheColumnByName) {
    const std::pair<Langs, LocaleCode> pairs[] = {
        {Langs::EN, LocaleCode::en}, {Langs::RU, LocaleCode::ru}, {Langs::FR, LocaleCode::fr},
        {Langs::DE, LocaleCode::de}, {Langs::JA, LocaleCode::ja}, {Langs::ZH, LocaleCode::zh},
        {Langs::KO, LocaleCode::ko}, {Langs::IT, LocaleCode::it}, {Langs::ES, LocaleCode::es},
    };
    for (const auto& [lang, code] : pairs) EXPECT_EQ(LangsExt::ToLocale(lang), code) << EnumName(lang);
    // The loop compares enumerators only; these two pin the numbers behind them, which a reordered
    // enum would change.
    EXPECT_EQ(static_cast<int>(LangsExt::ToLocale(Langs::DE)), 2);
    EXPECT_EQ(static_cast<int>(LangsExt::ToLocale(Langs::KO)), 8);
    for (const int wrong : {9, -1}) {
        try {
            LangsExt::ToLocale(static_cast<Langs>(wrong));
            ADD_FAILURE() << wrong;
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), fmt::format("No such local: {}", wrong));
        }
    }
    EXPECT_EQ(LocaleManager::LocalCodeToString(LocaleCode::zh), "zh-Hans-CN");
    EXPECT_EQ(LocaleManager::LocalCodeToString(LocaleCode::es), "es");
}

}  // namespace
}  // namespace tarnwick
