/*
 * Checks the compiled localization table itself: that the font can draw its characters, that the
 * listed languages answer the keys of Keys.inc, and that the resources host serves the file byte
 * for byte. The fixture decodes the file and hands it to the process-wide LocaleManager, then
 * resets that at the end. The last test goes through a TestHost and a download instead and leaves
 * the manager alone. The compiled content has to be on disk before any of this runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Paths.h"
#include "engine/base/Text.h"
#include "engine/widgets/Font.h"
#include "game/backend/Amf.h"
#include "game/backend/Map.h"
#include "game/locale/Locale.h"
#include "support/ApiPlayer.h"
#include "support/TestHost.h"

namespace tarnwick {
namespace {

// A new language is checked by the tests below only once it is listed here.
constexpr LocaleCode kCodes[] = {LocaleCode::en, LocaleCode::ru, LocaleCode::de, LocaleCode::fr, LocaleCode::ja,
                                 LocaleCode::zh, LocaleCode::es, LocaleCode::it, LocaleCode::ko};

/// The table as the build made it for clients.
Map ShippedTable() {
    const std::string bytes = ReadFile(Paths::CompiledContent() / "localization.amf");
    return AmfSerializer::DeserializeMap(Bytes(bytes.begin(), bytes.end()));
}

struct ShippedTableTest : testing::Test {
    ShippedTableTest() {
        LocaleManager::Reset();
        LocaleManager::SetData(std::make_shared<const Map>(ShippedTable()));
    }
    ~ShippedTableTest() override { LocaleManager::Reset(); }
};

// Reads the rows directly, not through GetString, so texts that no accessor names are covered too.
// Gaps are gathered in a set, so a character repeated in one text is reported once for that key
// and language.
TEST_F(ShippedTableTest, EveryFontHasAGlyphForEveryCharacterOfEveryText) {
    widgets::Font& font = widgets::Font::Get();
    std::set<std::string> missing;
    size_t characters = 0;
    for (const Map& row : ShippedTable().Items()) {
        for (const LocaleCode code : kCodes) {
            const std::string text = row.Value<std::string>(LocaleColumn(code));
            // Some labels show their text in capitals.
            for (const std::string& shown : {text, ToUpper(text)}) {
                for (const char32_t character : DecodeUtf8(shown)) {
                    ++characters;
                    // Characters below the space, such as line breaks, are counted but need no
                    // glyph.
                    if (character >= U' ' && font.Measure(character).IsMissing) {
                        missing.insert(fmt::format("U+{:04X} in {} ({})", static_cast<std::uint32_t>(character),
                                                   row.Value<std::string>("key"), LocaleColumn(code)));
                    }
                }
            }
        }
    }
    // An empty table would have no missing glyphs either; this floor keeps it from passing.
    EXPECT_GT(characters, 100'000u);
    EXPECT_THAT(missing, testing::IsEmpty());
}

TEST_F(ShippedTableTest, EveryLanguageHasATextForEveryKeyThatCodeReads) {
    // Both macros expand to the accessor's own Name, so the list follows Keys.inc by itself. Only
    // the count below has to be changed by hand when a key is added or removed.
    const std::vector<std::string_view> keys = {
#define KEY(name) Locale::name.Name,
#define KEY_AS(name, key) Locale::name.Name,
#include "game/locale/Keys.inc"
#undef KEY
#undef KEY_AS
    };
    ASSERT_EQ(keys.size(), 332u);
    for (const LocaleCode code : kCodes) {
        LocaleManager::ChangeLocale(code);
        for (const std::string_view key : keys) {
            EXPECT_NE(LocaleManager::GetString(key), LocaleManager::NotFoundText) << key << " in " << EnumName(code);
        }
        // The texts that screens read in their own ways.
        EXPECT_THAT(Locale::level_0(), testing::HasSubstr(" {0}")) << "the arsenal cuts \" {0}\" out";
        EXPECT_THAT(LocaleManager::HelpTexts(true), testing::SizeIs(12));
        EXPECT_THAT(LocaleManager::HelpTexts(false), testing::Not(testing::IsEmpty()));
        EXPECT_EQ(Locale::use("F").substr(0, 3), "[F]");
        EXPECT_THAT(LocaleManager::GetString("daily_Kills_title", 5), testing::HasSubstr("5"));
    }
    LocaleManager::ChangeLocale(LocaleCode::en);
    EXPECT_EQ(Locale::the_sith(), "Enemies");
    EXPECT_EQ(Locale::the_sith_won(), "The enemy team won");
    EXPECT_EQ(Locale::mouse_sensitivity_() + "50%", "Sensitivity: 50%");
    // The colour is passed without its hash, which the text supplies.
    EXPECT_EQ(Locale::weapon_is_upgraded("FFCC00"), "Weapon <color=#FFCC00>upgraded</color>!");
    LocaleManager::ChangeLocale(LocaleCode::zh);
    EXPECT_EQ(LocaleManager::GetString("item_pi_1_name"), "鹪鹩");
}

TEST(ServedTableTest, TheResourcesHostServesTheTableAsTheBuildMadeIt) {
    TestHost host;
    net::WebRequest download(host.ResourcesUrl() + "localization.amf");
    const std::string& bytes = Await(download);
    EXPECT_EQ(download.Status(), 200);
    // Equal bytes rule out any change on the way; decoding them then shows that the download is a
    // usable table.
    EXPECT_EQ(bytes, ReadFile(Paths::CompiledContent() / "localization.amf"));
    const Map table = AmfSerializer::DeserializeMap(Bytes(bytes.begin(), bytes.end()));
    EXPECT_EQ(table.MapGet("settings").Value<std::string>("de"), "Einstellungen");
}

}  // namespace
}  // namespace tarnwick
