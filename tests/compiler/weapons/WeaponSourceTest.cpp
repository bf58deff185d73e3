/*
 * Compiles a catalogue of one weapon together with a short model source, then checks either the
 * objects that the job recorded or the text of the error. The good pistol and the catalogue agree
 * on the asset's name, the weapon's type and the place of the muzzle. Most mistakes are made by
 * editing a copy of that pistol or by changing the type or asset in the catalogue, so that one
 * agreement or rule breaks at a time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "compiler/weapons/WeaponModel.h"
#include "engine/base/Paths.h"
#include "engine/scene/Template.h"
#include "support/TemporaryFolder.h"

namespace tarnwick::compiler::weapons {
namespace {

using testing::HasSubstr;

/// A pistol of ten boxes, held at the origin, with its muzzle where the catalogue below flashes.
constexpr std::string_view kGoodPistol = R"(include weapons/paints.txt
prop test_good {
    repeat 9 0 0 0.03 : box 0~0.04 0.06..0.12 -0.02~0.03 panel:iron
    box 0~0.04 -0.1..0.06 -0.02~0.04 ribbed:black
    spot fire 0 0.1 0.32
}
)";

/// The catalogue's lines: the asset is on the second line of each entry.
std::string Catalogue(std::string_view type, std::string_view asset) {
    return fmt::format(R"({{
  "pi_9": {{
    "asset": "{}", "type": "{}",
    "flash": {{"position": [0, 0.1, 0.32]}}
  }}
}}
)",
                       asset, type);
}

/// The game's own paints and catalogue lie under these sources.
struct WeaponSourceTest : testing::Test {
    TemporaryFolder folder;

    Job Compile(const std::string& weapons, std::string_view type = "Pistol", std::string_view asset = "test_good") {
        std::filesystem::create_directories(folder.Path() / "weapons");
        std::filesystem::create_directories(folder.Path() / "data");
        std::ofstream(folder.Path() / "weapons/test.txt") << weapons;
        std::ofstream(folder.Path() / "data/weapons.json") << Catalogue(type, asset);
        // Both folders have a data/weapons.json. The tests count on the first folder's being the
        // one that is read, while the paints come from the second.
        Job job({folder.Path(), Paths::Repository() / "content"});
        CompileWeaponModels(job);
        return job;
    }

    std::string Failure(const std::string& weapons, std::string_view type = "Pistol",
                        std::string_view asset = "test_good") {
        try {
            Compile(weapons, type, asset);
        } catch (const Error& error) {
            return error.what();
        }
        return "no error";
    }
};

TEST_F(WeaponSourceTest, AModelBecomesAMeshItsTilesAndATemplateWithItsPointsInTheWeaponBundle) {
    const Job job = Compile(std::string(kGoodPistol));
    std::map<std::string, std::string> kinds;
    // The key joins kind and name, so the mesh and the template called test_good stay apart.
    for (const auto& object : job.Record.Objects) {
        EXPECT_EQ(object.Bundle, kBundle);
        kinds[object.Kind + " " + object.Name] = object.Bytes;
    }
    EXPECT_TRUE(kinds.contains("mesh test_good"));
    EXPECT_TRUE(kinds.contains("texture test_good_tiles"));
    ASSERT_TRUE(kinds.contains("template test_good"));

    Template model;
    assets::Archive archive(kinds["template test_good"]);
    // Here Serialize reads: it fills the empty template from the recorded bytes.
    model.Serialize(archive);
    std::vector<std::string> components, children;
    for (const ElementDef& component : model.Root.Components) components.push_back(component.Tag);
    for (const NodeDef& child : model.Root.Children) {
        children.push_back(*child.Self.Find("name") + " at " + *child.Self.Find("position"));
    }
    // Other components may be present, and in any order.
    EXPECT_THAT(components, testing::IsSupersetOf({"MeshRenderer", "AudioSource", "WeaponBehaviour"}));
    // The children must be exactly these, in this order. The source places only "fire"; the
    // compiler adds "muzzle" at the same point.
    EXPECT_THAT(children, testing::ElementsAre("fire at 0.0000 0.1000 0.3200", "muzzle at 0.0000 0.1000 0.3200"));
}

TEST_F(WeaponSourceTest, AMistakeNamesItsFileAndLine) {
    struct Case {
        std::string Weapons;
        std::string_view Type, Asset;
        std::string Expected;
    };
    const std::string few =
        "include weapons/paints.txt\nprop test_few {\n"
        "    repeat 3 0 0 0.03 : box 0~0.04 0..0.12 -0.02~0.03 panel:iron\n"
        "    spot fire 0 0.1 0.32\n}\n";
    std::string moved(kGoodPistol), mirrored(kGoodPistol), named(kGoodPistol), bare(kGoodPistol), far(kGoodPistol);
    // Each length is that of the text searched for. If the pistol's text changes and the search
    // finds nothing, replace and erase throw, so a case cannot go on unedited.
    mirrored.replace(mirrored.find("spot fire"), 9, "mirror x : spot fire");
    // The catalogue flashes at 0.32, so a muzzle at 0.25 no longer agrees with it.
    moved.replace(moved.find("spot fire 0 0.1 0.32"), 20, "spot fire 0 0.1 0.25");
    named.replace(named.find("spot fire"), 9, "spot sight");
    // This erases to the end of the text, closing brace included, so the brace is put back.
    bare.erase(bare.find("    spot fire"));
    bare += "}\n";
    // The added block moves the whole model up by 0.3. It needs a closing brace of its own,
    // appended next.
    far.replace(far.find("prop test_good {"), 16, "prop test_good {\n    at 0 0.3 0 {");
    far += "}\n";
    const Case cases[] = {
        {std::string(kGoodPistol), "Pistol", "test_none", R"(data/weapons.json:3: "asset" has no model)"},
        {few, "Pistol", "test_few", R"(data/weapons.json:3: "asset" the model "test_few" has 3 boxes)"},
        {moved, "Pistol", "test_good", "weapons/test.txt:5: the muzzle is at 0.0000 0.1000 0.2500"},
        {named, "Pistol", "test_good", R"(weapons/test.txt:5: a weapon has no point "sight")"},
        {bare, "Pistol", "test_good", R"(needs a point "fire" at its muzzle)"},
        {std::string(kGoodPistol), "Grenade", "test_good", "weapons/test.txt:5: a Grenade weapon has no muzzle"},
        {far, "Pistol", "test_good", "must be held at its origin"},
        {mirrored, "Pistol", "test_good", "weapons/test.txt:5: a spot cannot be mirrored"},
    };
    for (const Case& test : cases) {
        EXPECT_THAT(Failure(test.Weapons, test.Type, test.Asset), HasSubstr(test.Expected)) << test.Weapons;
    }
}

}  // namespace
}  // namespace tarnwick::compiler::weapons
