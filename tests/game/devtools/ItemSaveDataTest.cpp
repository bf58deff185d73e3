/*
 * Checks the table of edited weapon numbers: how it is laid over a weapon's features, how it is
 * written and read back, and which texts it refuses. Files live in a temporary folder for each
 * test.
 */
#include "engine/base/Paths.h"
#include "game/core/Item.h"
#include "game/devtools/ItemSaveData.h"
#include "support/TemporaryFolder.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

using testing::HasSubstr;

TEST(ItemSaveDataTest, AppliesOnlyItsOwnWeaponsNumbersOverTheCatalogues) {
    ItemSaveData data;
    // DAM goes from 36 to 50, NEW is added and CAP keeps its 8; the 9 stored for av_1 must not
    // reach this pistol.
    data.Set("pi_5", "DAM", 50);
    data.Set("pi_5", "NEW", 2.5f);
    data.Set("av_1", "DAM", 9);
    ItemWeapon pistol;
    pistol.Id = "pi_5";
    *pistol.Features = {{"DAM", 36}, {"CAP", 8}};
    data.Apply(pistol);
    EXPECT_EQ(*pistol.Features, (ItemWeapon::FeatureTable{{"DAM", 50}, {"CAP", 8}, {"NEW", 2.5f}}));

    ItemWeapon other;
    other.Id = "sh_1";
    *other.Features = {{"DAM", 88}};
    data.Apply(other);
    EXPECT_EQ(*other.Features, (ItemWeapon::FeatureTable{{"DAM", 88}}));
}

TEST(ItemSaveDataTest, RoundTripsThroughItsFileAndStartsEmptyWithoutOne) {
    TemporaryFolder folder;
    // The profile folder does not exist yet, so Save has to create it.
    const auto file = folder.Path() / "profile" / "items.json";
    EXPECT_TRUE(ItemSaveData::Load(file).Items.empty());

    ItemSaveData data;
    data.Set("pi_5", "DAM", 50.5f);
    data.Set("gr_1_1", "ER", 6);
    data.Save(file);
    EXPECT_EQ(ItemSaveData::Load(file).Items, data.Items);
    EXPECT_THAT(ReadFile(file), HasSubstr("\n  \"pi_5\": {\n    \"DAM\": 50.5\n  }"));
}

TEST(ItemSaveDataTest, RefusesAnythingButAnObjectOfObjectsOfNumbers) {
    // The last two are well-formed numbers that are too large: 1e400 is past a double, and -1e39
    // fits a double but not a float.
    for (const char* text : {"", "[1]", "{\"pi_5\": 3}", "{\"pi_5\": {\"DAM\": \"50\"}}", "{\"pi_5\": {\"DAM\": 5",
                             "{\"pi_5\": {\"DAM\": 1e400}}", "{\"pi_5\": {\"DAM\": -1e39}}"}) {
        EXPECT_THROW(ItemSaveData::Parse(text), Error) << text;
    }
    TemporaryFolder folder;
    const auto file = folder.Path() / "items.json";
    WriteFileAtomically(file, "not json");
    try {
        ItemSaveData::Load(file);
        ADD_FAILURE() << "read a broken file";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), HasSubstr(file.string()));
    }
    // A failed load must leave the broken file as it was.
    EXPECT_EQ(ReadFile(file), "not json");
}

}  // namespace
}  // namespace tarnwick
