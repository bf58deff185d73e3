/*
 * Checks how the clip table picks a random footstep or shot without giving the same clip twice
 * running, first on small hand-made lists and then on the table from the game's content. As the
 * picks are random, the tests either repeat them until chance hardly matters or list the sequences
 * that are allowed. The rule rests on the clip given last, which the table component remembers, so
 * a case that must start from nothing gets a component of its own.
 */
#include <nlohmann/json.hpp>

#include <fstream>

#include "game/avatar/GameAudioClips.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

// Picks are compared by pointer, so each call makes a clip of its own even under a name already
// used. The samples are silent, as no test here listens to them.
audio::ClipRef Clip(std::string name) {
    auto clip = std::make_shared<audio::AudioClip>();
    clip->Name = std::move(name);
    clip->Samples.assign(441, 0);
    return clip;
}

// The table stands on a plain node instead of the game's template, so each test fills the lists it
// needs.
struct GameAudioClipsTest : testing::Test {
    TestWorld world;
    GameAudioClips& table = world.CreateNode("table").AddComponent<GameAudioClips>();
    audio::ClipRef a = Clip("step_a"), b = Clip("step_b"), c = Clip("step_c");

    // Keeps null picks in their place, since a silent turn is part of the sequence.
    std::vector<audio::ClipRef> Steps(int count) {
        std::vector<audio::ClipRef> picks;
        while (count-- > 0) picks.push_back(table.RandomFootSteps());
        return picks;
    }
};

TEST_F(GameAudioClipsTest, NeverGivesTheClipThatItGaveTheTimeBefore) {
    table.FootStepsClips = {a, b, c};
    // After the first pick two of the three clips are still open each time, so over 300 picks it
    // is practically certain that all three turn up.
    const std::vector<audio::ClipRef> picks = Steps(300);
    std::set<audio::ClipRef> seen;
    for (size_t i = 0; i < picks.size(); ++i) {
        ASSERT_TRUE(picks[i]);
        if (i > 0) ASSERT_NE(picks[i], picks[i - 1]) << "pick " << i;
        seen.insert(picks[i]);
    }
    EXPECT_THAT(seen, testing::SizeIs(3));
}

TEST_F(GameAudioClipsTest, ShortListsAlternateOrFallSilentEverySecondTime) {
    struct Case {
        std::vector<audio::ClipRef> List;
        /// Null is a pick of nothing; the first pick decides the order of two.
        std::vector<std::vector<audio::ClipRef>> Allowed;
    };
    // The clip given last is barred from the next pick. With {a, b} that leaves just the other
    // one. With {a} it leaves nothing, and that empty pick lifts the bar again, hence a, null, a,
    // null.
    const Case cases[] = {
        {{a, b}, {{a, b, a, b}, {b, a, b, a}}},
        {{a}, {{a, nullptr, a, nullptr}}},
        // One clip listed twice is a list of one.
        {{a, a}, {{a, nullptr, a, nullptr}}},
        // Empty slots are never picked.
        {{nullptr, a, nullptr, b}, {{a, b, a, b}, {b, a, b, a}}},
        {{}, {{nullptr, nullptr, nullptr, nullptr}}},
    };
    for (const Case& test : cases) {
        // A table used before would carry its last clip into this case: {a} after a case that
        // ended on a would begin with null.
        GameAudioClips& fresh = world.CreateNode("fresh").AddComponent<GameAudioClips>();
        fresh.FootStepsClips = test.List;
        std::vector<audio::ClipRef> picks;
        picks.reserve(4);
        for (int i = 0; i < 4; ++i) picks.push_back(fresh.RandomFootSteps());
        // The four picks are matched as a whole, so a mixture such as a, b, b, a fails.
        EXPECT_THAT(test.Allowed, testing::Contains(picks)) << test.List.size() << " clips";
    }
}

TEST_F(GameAudioClipsTest, AWeaponFindsItsShotsByItsAssetNameAndSharesOneLastClip) {
    // The name pi_sixty begins with pi_six; the first check below is about that overlap.
    const audio::ClipRef six1 = Clip("pi_six_1"), six2 = Clip("pi_six_2"), sixty = Clip("pi_sixty_1");
    const audio::ClipRef wren1 = Clip("pi_wren_1"), wren2 = Clip("pi_wren_2");
    table.WeaponClips = {six1, nullptr, sixty, six2, wren1, wren2};

    // The shorter asset name also takes the longer one's clips.
    std::set<audio::ClipRef> six;
    // A null would land in the set as well, so the comparison also shows that none of the 60 picks
    // was silent.
    for (int i = 0; i < 60; ++i) six.insert(table.RandomWeapon("pi_six"));
    EXPECT_EQ(six, (std::set<audio::ClipRef>{six1, six2, sixty}));

    // A weapon with one clip plays every second shot, with a warning for the silent ones.
    const std::vector<audio::ClipRef> sixtyShots = {table.RandomWeapon("pi_sixty"), table.RandomWeapon("pi_sixty"),
                                                    table.RandomWeapon("pi_sixty")};
    // Which order comes depends on the loop above: if its last pick was sixty, the first shot here
    // is silent, otherwise it plays.
    EXPECT_TRUE(sixtyShots == (std::vector<audio::ClipRef>{sixty, nullptr, sixty}) ||
                sixtyShots == (std::vector<audio::ClipRef>{nullptr, sixty, nullptr}));
    EXPECT_EQ(table.RandomWeapon("sh_none"), nullptr);

    // The last clip is one for all weapons: with another weapon's shot in between, a clip may come again.
    table.WeaponClips = {six1, six2, wren1, wren2};
    // The pi_six shot in between takes the place of the last clip, so the second pi_wren pick is
    // free again and equals the first about half the time. Over 50 rounds one repeat is all but
    // certain, while a last clip for each weapon would never allow one.
    bool repeated = false;
    for (int i = 0; i < 50; ++i) {
        const audio::ClipRef wren = table.RandomWeapon("pi_wren");
        ASSERT_TRUE(wren);
        ASSERT_TRUE(table.RandomWeapon("pi_six"));
        repeated = repeated || table.RandomWeapon("pi_wren") == wren;
    }
    EXPECT_TRUE(repeated);
}

/// The game's own table, as the root object sets it up.
TEST(GameSoundTable, HasEveryClipAndTwoShotsOrMoreForEveryWeaponThatFires) {
    TestWorld world(OpenTestContent());
    Node& node = world.Instantiate(world.Content()->Get<Template>("sound_effects"));
    GameAudioClips& table = node.Require<GameAudioClips>();
    for (const audio::ClipRef* clip : {&table.UIClick,
                                       &table.UIList,
                                       &table.UIExit,
                                       &table.UIWeaponSelect,
                                       &table.AvReload,
                                       &table.PiReload,
                                       &table.ShReload,
                                       &table.SnReload,
                                       &table.HeReload,
                                       &table.PlayerDeath,
                                       &table.PlayerJump,
                                       &table.PlayerThrow,
                                       &table.PlayerLand,
                                       &table.BonusAppear,
                                       &table.PlayerPickupAmmo,
                                       &table.PlayerPickupArmor,
                                       &table.PlayerPickupHealth,
                                       &table.BattleWin,
                                       &table.LevelUp,
                                       &table.GrenadeExplode,
                                       &table.LauncherShoot,
                                       &table.Explosion}) {
        EXPECT_TRUE(*clip);
    }
    for (const auto* list : {&table.PlayerDamageClips, &table.BulletWhizzingClips, &table.FootStepsClips}) {
        // The set drops duplicates: a list that names one clip twice would fall silent every
        // second time.
        EXPECT_GE(std::set<audio::ClipRef>(list->begin(), list->end()).size(), 2u);
    }

    // Read straight from the data file, so a weapon added there is checked without a change here.
    const auto weapons = nlohmann::json::parse(std::ifstream(Paths::Repository() / "content/data/weapons.json"));
    int firing = 0;
    for (const auto& [id, weapon] : weapons.items()) {
        const std::string type = weapon["type"], asset = weapon["asset"];
        if (type == "Melee" || type == "Heavy" || type == "Grenade") continue;
        ++firing;
        std::set<audio::ClipRef> shots;
        // With a single clip the set would hold that clip and null: its size of 2 passes the first
        // check, and only the second one catches it.
        for (int i = 0; i < 40; ++i) shots.insert(table.RandomWeapon(asset));
        EXPECT_GE(shots.size(), 2u) << asset;
        EXPECT_FALSE(shots.contains(nullptr)) << asset;
    }
    // Keeps the test from passing on a data file in which the loop finds next to nothing to check.
    EXPECT_GT(firing, 10);
}

}  // namespace
}  // namespace tarnwick
