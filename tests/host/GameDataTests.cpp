/*
 * Compiles the repository's own game content and checks both the result and the complaints. One
 * test decodes the compiled bytes again and compares each map's modes with the JSON source. The
 * other plants a single mistake in a source text and expects an error that points at it. Both feed
 * the compiler through a reader callback that turns a path into text, so a mistake never touches
 * the disk.
 */
#include <gmock/gmock.h>

#include "compiler/data/GameDataCompiler.h"
#include "engine/base/Error.h"
#include "engine/base/Paths.h"
#include "game/backend/Amf.h"
#include "game/backend/BattleModes.h"

namespace tarnwick {
namespace {

using namespace testing;

std::string Source(const std::string& path) {
    return ReadFile(Paths::Repository() / "content" / path);
}

TEST(GameData, MapsAllowTheModesThatTheirSourceNames) {
    const std::string bytes = compiler::CompileGameData(Source).at("data.amf");
    const auto sources = nlohmann::json::parse(Source("data/maps.json"));
    const MapItems records = AmfSerializer::DeserializeMap(Bytes(bytes.begin(), bytes.end())).MapGet("world").Items();
    ASSERT_EQ(std::ranges::distance(records), std::ssize(sources));
    for (const Map& record : records) {
        MapInfo map;
        map.Load(record);
        std::vector<std::string> names;
        names.reserve(map.AllowedModes.size());
        for (const BattleMode mode : map.AllowedModes) names.push_back(EnumName(mode));
        EXPECT_THAT(names, UnorderedElementsAreArray(sources[map.ID]["modes"].get<std::vector<std::string>>()));
    }
}

TEST(GameData, AMistakeNamesItsFileAndLine) {
    struct Case {
        // Right is literal text that must occur in File, Wrong replaces its first occurrence, and
        // Problem is a part of the expected message.
        std::string File, Right, Wrong, Problem;
    };
    // Some replacements merge with the text that follows them: a level of 5 becomes 995, and a
    // health of 100 becomes -100.
    const Case cases[] = {
        {"data/weapons.json", R"("type": "Rifle")", R"("type": Rifle)", "syntax error"},
        {"data/weapons.json", R"("type": "Rifle")", R"("type": "Bow")", "must be one of Melee"},
        {"data/weapons.json", R"("grainNum")", R"("pellets")", R"(needs "grainNum")"},
        {"data/weapons.json", R"("PT")", R"("TP")", "means nothing"},
        {"data/weapons.json", R"("pi_2")", R"("pi_1")", "given twice"},
        {"data/weapons.json", R"("pi_six")", R"("pi_wrench")", "share its sounds"},
        {"data/armor.json", R"("level": )", R"("level": 99)", "from 1 to 30"},
        {"data/packs.json", R"("gr_2_1")", R"("pi_1")", "grenade or a medkit"},
        {"data/levels.json", R"("7")", R"("70")", "level 7 belongs"},
        {"data/constants.json", "WalkSpeedHeavy", "WalkSpeedHevy", "means nothing"},
        {"data/rules.json", R"("skin_skipper")", R"("skin_nobody")", "names no item"},
        {"data/rules.json", R"("health": )", R"("health": -)", "must be a number from 1"},
    };
    for (const Case& mistake : cases) {
        std::string text = Source(mistake.File);
        const std::size_t at = text.find(mistake.Right);
        ASSERT_NE(at, std::string::npos) << mistake.Right;
        // Counts the newlines before the match, so a match on the first line gives 1.
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        text.replace(at, mistake.Right.size(), mistake.Wrong);
        // Only the file with the mistake is swapped, because some mistakes, such as an unknown
        // skin in the rules, show only against other files.
        const auto read = [&](const std::string& path) { return path == mistake.File ? text : Source(path); };
        EXPECT_THAT([&] { compiler::CompileGameData(read); },
                    ThrowsMessage<Error>(
                        AllOf(StartsWith(fmt::format("{}:{}:", mistake.File, line)), HasSubstr(mistake.Problem))));
    }
}

}  // namespace
}  // namespace tarnwick
