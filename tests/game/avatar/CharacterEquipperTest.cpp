/*
 * Dresses a figure with weapons, armour and skins along the path the game uses: the equipper asks
 * the asset manager, bundles are downloaded from a host that the test runs, and the pieces appear
 * as children of the figure's bones. The fixture packs a small weapon bundle into the host's
 * folder and points bundles_url at it before a test asks for anything. Downloads take real time,
 * so most tests ask for a change, run frames until a condition holds and then look at the bones.
 * The later tests cover failed downloads, the lobby's hero, which follows the player's inventory,
 * and a figure destroyed midway.
 */
#include <chrono>
#include <thread>

#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/avatar/ArmorInfo.h"
#include "game/avatar/CharacterEquipper.h"
#include "game/avatar/CharacterEquipperHero.h"
#include "game/core/AssetManager.h"
#include "game/core/Config.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "support/TestHost.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The catalogue's weapons in this test, by asset; the host serves their models in its bundle "weapon".
struct TestWeapon {
    // Id finds the weapon in the catalogue. Asset names its model in the bundle and also the
    // model's top node, which is what the tests look for in the hand.
    std::string Id, Asset;
    WeaponType Type;
    // Decides which of the equipped weapons the lobby's hero holds.
    int Worth;
};
// The order counts, as the lobby test takes entries 0, 3 and 5 by index. The entry "bare" has no
// model, and "twice" is there two times so that its id is ambiguous.
const TestWeapon kWeapons[] = {
    {"knife", "me_test", WeaponType::Melee, 100},
    {"pistol", "pi_test", WeaponType::Pistol, 200},
    {"shotgun", "sh_test", WeaponType::Shotgun, 300},
    {"heavy", "he_test", WeaponType::Heavy, 900},
    {"special", "sp_test", WeaponType::Special, 400},
    {"grenade", "gr_test", WeaponType::Grenade, 50},
    {"bare", "", WeaponType::Assault, 10},
    {"twice", "pi_test", WeaponType::Pistol, 1},
    {"twice", "pi_test", WeaponType::Pistol, 1},
};

/// A real host with the game's armour and skins and a small weapon bundle, and a world with the root object.
struct CharacterEquipperTest : testing::Test {
    // Declared before the world and so destroyed after it: the host still stands while the world
    // is taken down.
    TestHost host;
    TestWorld world{OpenTestContent()};
    GameController& root = GameController::Instance();

    // The members declared further down are initialised before this body runs, so the figure
    // already exists when the bundle and the catalogue are made. Its creation must not depend on
    // either.
    CharacterEquipperTest() {
        assets::BundleEntries models;
        for (const TestWeapon& weapon : kWeapons) {
            if (weapon.Asset.empty()) continue;
            // A grenade's model falls when thrown.
            const std::string body = weapon.Type == WeaponType::Grenade ? "<RigidBody/>" : "";
            // The child "grip" lets the tests see whether a change reaches below the model's top
            // node.
            TemplateRef model =
                world.Parse(fmt::format(R"(<node name="{}"><node name="grip">{}</node></node>)", weapon.Asset, body));
            // Keyed by kind and asset, so the two "twice" entries just write the pistol's model
            // again.
            models[{std::string(Template::Kind), weapon.Asset}] =
                assets::Archive::Encode(const_cast<Template&>(*model));
        }
        WriteFileAtomically(host.Folder().Content() / "Data/weapon", assets::Bundle::Pack(models));
        Config::Set("bundles_url", host.ResourcesUrl() + "Data/");
        for (const TestWeapon& weapon : kWeapons) {
            // Each row goes into the catalogue, also the one without a model and both of the same
            // id.
            auto item = std::make_shared<ItemWeapon>();
            item->Id = weapon.Id;
            item->Asset = weapon.Asset;
            item->Type = weapon.Type;
            item->Tab = InventoryTab::Weapon;
            item->Worth = weapon.Worth;
            root.Weapons.push_back(item);
        }
    }

    // The figure style brings the bones and the child "model". The layer is named so that the
    // tests can see pieces and weapons take it over.
    Node& hero =
        world.Make(R"(<node name="hero" style="figure" layer="Player"><CharacterEquipper Animator="model"/></node>)");
    CharacterEquipper& dresser = hero.Require<CharacterEquipper>();
    render::Animator& animator = hero.Get("model").Require<render::Animator>();

    /// Downloads take the wall clock's time, which the test's frames do not.
    void RunUntil(const std::function<bool()>& condition) {
        // The limit turns a change that never comes into a failure instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            world.RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A failed assertion leaves only this helper; the test that called it goes on with its
        // next line.
        ASSERT_TRUE(condition());
        // Whatever was taken off goes at the end of this frame.
        world.RunFrames();
    }
    void WaitForArmour() {
        // Waits for the flag and not for the bones, as a set may rightly leave a bone empty.
        RunUntil([this] { return !dresser.isArmorBusy; });
    }

    /// The names of the children of a bone of the figure.
    std::vector<std::string> On(std::string_view path) const {
        // The skeleton's own joints are listed too. That is why the expected names for the right
        // arm and the legs begin with a joint.
        std::vector<std::string> names;
        for (const Node* child : hero.Get(path).Children()) names.push_back(child->Name);
        return names;
    }
    Node& Hand() const { return hero.Get(CharacterEquipper::PathToGun); }
};

TEST_F(CharacterEquipperTest, PutsAnArmourSetOnItsBonesAndTakesItOffForTheNextOrForNone) {
    dresser.EquipArmor(std::optional<std::string>("armor_riveted"));
    // The flag is up before any frame has run, so WaitForArmour cannot return before the change
    // has begun.
    EXPECT_TRUE(dresser.isArmorBusy);
    WaitForArmour();
    EXPECT_THAT(On(CharacterEquipper::TorsoPath), ElementsAre("armor_riveted_Torso"));
    EXPECT_THAT(On(CharacterEquipper::HeadPath), ElementsAre("armor_riveted_Head"));
    EXPECT_THAT(On(CharacterEquipper::LeftArmPath), ElementsAre("armor_riveted_LeftArm"));
    EXPECT_THAT(On(CharacterEquipper::RightArmPath), ElementsAre("R_hand_jnt", "armor_riveted_RightArm"));
    EXPECT_THAT(On(CharacterEquipper::LeftLegPath), ElementsAre("L_knee_jnt", "armor_riveted_LeftLeg"));
    EXPECT_THAT(On(CharacterEquipper::RightLegPath), ElementsAre("R_knee_jnt", "armor_riveted_RightLeg"));
    // The head bone has no joint below it, so its child 0 is the armour piece.
    EXPECT_EQ(hero.Get(CharacterEquipper::HeadPath).Child(0).GetLayer(), hero.GetLayer());
    EXPECT_TRUE(hero.Get(CharacterEquipper::HeadPath).Child(0).GetComponent<render::MeshRenderer>());

    // The cork vest has no head or legs: the plate's go all the same.
    dresser.EquipArmor(std::optional<std::string>("armor_cork"));
    WaitForArmour();
    EXPECT_THAT(On(CharacterEquipper::TorsoPath), ElementsAre("armor_cork_Torso"));
    EXPECT_THAT(On(CharacterEquipper::HeadPath), IsEmpty());
    EXPECT_THAT(On(CharacterEquipper::RightArmPath), ElementsAre("R_hand_jnt", "armor_cork_RightArm"));
    EXPECT_THAT(On(CharacterEquipper::LeftLegPath), ElementsAre("L_knee_jnt"));
    EXPECT_THAT(On(CharacterEquipper::RightLegPath), ElementsAre("R_knee_jnt"));

    // An empty optional asks for no armour. Spelling out the type selects this overload and not
    // the one that takes an ArmorInfo pointer.
    dresser.EquipArmor(std::optional<std::string>());
    WaitForArmour();
    EXPECT_THAT(On(CharacterEquipper::TorsoPath), IsEmpty());
    EXPECT_THAT(On(CharacterEquipper::LeftArmPath), IsEmpty());
    EXPECT_THAT(On(CharacterEquipper::RightArmPath), ElementsAre("R_hand_jnt"));
    // The hand bone is not armour.
    EXPECT_TRUE(hero.Find(CharacterEquipper::PathToGun));
}

TEST_F(CharacterEquipperTest, ChangesAskedForInOneFrameRunInTurnAndTheLastOneStays) {
    dresser.EquipArmor(std::optional<std::string>("armor_riveted"));
    dresser.EquipArmor(std::optional<std::string>("armor_warden"));
    dresser.EquipArmor(std::optional<std::string>("armor_cork"));
    // The cork vest has no head or leg pieces, so anything left over from the two sets before it
    // would show on those bones.
    WaitForArmour();
    EXPECT_THAT(On(CharacterEquipper::TorsoPath), ElementsAre("armor_cork_Torso"));
    EXPECT_THAT(On(CharacterEquipper::HeadPath), IsEmpty());
    EXPECT_THAT(On(CharacterEquipper::RightArmPath), ElementsAre("R_hand_jnt", "armor_cork_RightArm"));
    EXPECT_THAT(On(CharacterEquipper::RightLegPath), ElementsAre("R_knee_jnt"));

    // With the bundle at hand, changes in one frame follow each other at once, before the old pieces are gone.
    dresser.EquipArmor(std::optional<std::string>("armor_riveted"));
    dresser.EquipArmor(std::optional<std::string>("armor_cork"));
    WaitForArmour();
    EXPECT_THAT(On(CharacterEquipper::HeadPath), IsEmpty());
    EXPECT_THAT(On(CharacterEquipper::RightArmPath), ElementsAre("R_hand_jnt", "armor_cork_RightArm"));
    EXPECT_THAT(On(CharacterEquipper::LeftLegPath), ElementsAre("L_knee_jnt"));
}

TEST_F(CharacterEquipperTest, ASetWithoutATorsoPieceComesOffLikeAnyOther) {
    // Sets made by hand and passed by pointer need no bundle, so a single frame is enough before
    // each check.
    Node& holder = world.Make(R"(<node name="helmet_and_boots"><ArmorInfo/></node>)");
    ArmorInfo& helmetAndBoots = holder.Require<ArmorInfo>();
    helmetAndBoots.Head = world.Parse(R"(<node name="helmet"/>)");
    helmetAndBoots.LeftLeg = world.Parse(R"(<node name="left_boot"/>)");
    helmetAndBoots.RightLeg = world.Parse(R"(<node name="right_boot"/>)");
    // A set is a component, so one node can hold two of them.
    ArmorInfo& vest = holder.AddComponent<ArmorInfo>();
    vest.Torso = world.Parse(R"(<node name="vest"/>)");

    dresser.EquipArmor(&helmetAndBoots);
    world.RunFrames();
    EXPECT_THAT(On(CharacterEquipper::HeadPath), ElementsAre("helmet"));
    EXPECT_THAT(On(CharacterEquipper::LeftLegPath), ElementsAre("L_knee_jnt", "left_boot"));

    // An empty torso must not be taken to mean that nothing is worn: the helmet and both boots
    // have to go all the same.
    dresser.EquipArmor(&vest);
    world.RunFrames();
    EXPECT_THAT(On(CharacterEquipper::TorsoPath), ElementsAre("vest"));
    EXPECT_THAT(On(CharacterEquipper::HeadPath), IsEmpty());
    EXPECT_THAT(On(CharacterEquipper::LeftLegPath), ElementsAre("L_knee_jnt"));
    EXPECT_THAT(On(CharacterEquipper::RightLegPath), ElementsAre("R_knee_jnt"));

    dresser.EquipArmor(&helmetAndBoots);
    // The cast selects the pointer overload, in which null takes the armour off. Coming in the
    // same frame as the call before, it must also remove pieces that were only just put on.
    dresser.EquipArmor(static_cast<const ArmorInfo*>(nullptr));
    world.RunFrames();
    EXPECT_THAT(On(CharacterEquipper::TorsoPath), IsEmpty());
    EXPECT_THAT(On(CharacterEquipper::HeadPath), IsEmpty());
    EXPECT_THAT(On(CharacterEquipper::RightLegPath), ElementsAre("R_knee_jnt"));
}

TEST_F(CharacterEquipperTest, DressesTheSkinnedMeshInTheNamedSkinOrTheDefaultOne) {
    const auto skin = [this] { return hero.Get("model").Require<render::MeshRenderer>().MainTexture; };
    // Fetched by the test itself, to compare with what the mesh shows. This relies on the manager
    // giving out the same texture for the same name.
    Received<AssetManager::TextureRef> marla, vesko;
    AssetManager::GetSkin("Marla", marla);
    AssetManager::GetSkin("Vesko", vesko);
    RunUntil([&] { return marla && vesko; });
    ASSERT_TRUE(*marla && *vesko);

    // An armour piece keeps its own picture.
    dresser.EquipArmor(std::optional<std::string>("armor_cork"));
    WaitForArmour();
    const auto& vest = hero.Get(CharacterEquipper::TorsoPath).Child(0).Require<render::MeshRenderer>();
    // The vest's renderer hangs below the figure as well, so a skin applied to every renderer
    // under it would overwrite this picture.
    const auto vestPicture = vest.MainTexture;

    dresser.EquipSkin("Marla");
    RunUntil([&] { return skin() == *marla; });
    EXPECT_EQ(vest.MainTexture, vestPicture);
    // No name gives the default skin, which is Vesko.
    dresser.EquipSkin(std::nullopt);
    RunUntil([&] { return skin() == *vesko; });
    // Also on a figure that is switched off meanwhile.
    hero.SetActive(false);
    dresser.EquipSkin("Marla");
    RunUntil([&] { return skin() == *marla; });
    hero.SetActive(true);
    dresser.EquipSkin("no_such_skin");
    // An unknown name clears the picture instead of keeping Marla's.
    RunUntil([&] { return !skin(); });
}

TEST_F(CharacterEquipperTest, HoldsEachWeaponInTheHandInThePoseOfItsType) {
    std::vector<Handle<render::Camera>> cameras;
    cameras.reserve(3);
    for (int i = 0; i < 3; ++i)
        cameras.push_back(hero.CreateChild(fmt::format("camera{}", i)).AddComponent<render::Camera>());
    // The equipper switches on the camera that belongs to the weapon's type and switches the
    // others off.
    dresser.WeaponCameras = cameras;

    struct Case {
        std::string Id, Asset;
        // Pose is the animator's expected "weapon type", Camera an index into WeaponCameras. The
        // two differ for the heavy weapon, which has pose 3 but shares camera 2 with the shotgun.
        int Pose, Camera;
    };
    const Case cases[] = {{"knife", "me_test", 0, 0},
                          {"pistol", "pi_test", 1, 1},
                          {"shotgun", "sh_test", 2, 2},
                          {"heavy", "he_test", 3, 2},
                          {"special", "sp_test", 2, 2}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Id);
        // No type uses -1, so a pose left from the case before cannot pass for the new one.
        animator.SetInteger("weapon type", -1);
        dresser.EquipWeapon(each.Id);
        // The name is compared too, as the handle may still lead to the weapon of the case before.
        RunUntil([&] { return dresser.Weapon && dresser.Weapon->Name == each.Asset; });
        ASSERT_EQ(Hand().ChildCount(), 1);
        EXPECT_EQ(&Hand().Child(0), dresser.Weapon.Get());
        EXPECT_EQ(dresser.Weapon->LocalPosition(), Vector3(0));
        // The layer has to reach the whole model, not just its top node.
        EXPECT_EQ(dresser.Weapon->Get("grip").GetLayer(), hero.GetLayer());
        EXPECT_EQ(animator.GetInteger("weapon type"), each.Pose);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cameras[i]->GetNode().IsActive(), i == each.Camera) << i;
    }
    // The top layer takes the pose at once, with the heavy weapon's last.
    dresser.EquipWeapon("heavy");
    RunUntil([&] { return dresser.Weapon && dresser.Weapon->Name == "he_test"; });
    world.RunFor(0.5);
    EXPECT_EQ(animator.CurrentState("top"), "heavy");

    // A thrown weapon stays in the hand.
    dresser.EquipWeapon("grenade");
    RunUntil([&] { return dresser.Weapon && dresser.Weapon->Name == "gr_test"; });
    // A kinematic body is not moved by gravity; without this the model would drop out of the hand.
    EXPECT_TRUE(dresser.Weapon->Get("grip").Require<physics::RigidBody>().IsKinematic);

    // One without a model empties the hand.
    dresser.EquipWeapon("bare");
    // With no asset there is no download to wait for, only the old model to be removed.
    world.RunFrames();
    EXPECT_EQ(Hand().ChildCount(), 0);
    EXPECT_FALSE(dresser.Weapon);
}

TEST_F(CharacterEquipperTest, QuickChangesLeaveOneWeaponAndAnUnknownOneChangesNothing) {
    dresser.EquipWeapon("pistol");
    dresser.EquipWeapon("knife");
    dresser.EquipWeapon("shotgun");
    RunUntil([&] { return dresser.Weapon && dresser.Weapon->Name == "sh_test"; });
    // Leaves time for a late pistol or knife to turn up beside the shotgun before the hand is
    // counted.
    world.RunFor(0.5);
    EXPECT_EQ(Hand().ChildCount(), 1);
    EXPECT_EQ(Hand().Child(0).Name, "sh_test");

    // An id that fits two entries fails just like one that fits none.
    for (const std::string id : {"no_such_weapon", "twice"}) {
        const RoutineHandle routine = dresser.EquipWeapon(id);
        EXPECT_TRUE(routine.HasFailed()) << id;
        // Each failure logs one error. The count holds for both ids only because TakeErrors
        // empties the list.
        EXPECT_EQ(world.TakeErrors().size(), 1u) << id;
        world.RunFrames();
        EXPECT_EQ(Hand().ChildCount(), 1);
        EXPECT_EQ(dresser.Weapon->Name, "sh_test");
    }

    dresser.UnEquipWeapon();
    world.RunFrames();
    EXPECT_EQ(Hand().ChildCount(), 0);
}

TEST_F(CharacterEquipperTest, ADeveloperPutsAModelStraightIntoTheHand) {
    // This overload is given the model itself, so it is in the hand before any frame has run.
    dresser.EquipWeapon(world.Parse(R"(<node name="prop"/>)"), false);
    EXPECT_EQ(dresser.Weapon->Name, "prop");
    EXPECT_EQ(dresser.Weapon->Parent().Get(), &Hand());
    dresser.EquipWeapon(world.Parse(R"(<node name="other"/>)"), true);
    // The replaced prop goes with this frame; only then is the new model alone in the hand.
    world.RunFrames();
    EXPECT_EQ(On(CharacterEquipper::PathToGun), std::vector<std::string>{"other"});
}

/// Bundles that cannot be had answer with nothing: the figure ends up bare, and no change waits for ever.
TEST_F(CharacterEquipperTest, BundlesThatFailLeaveTheFigureBare) {
    // Putting everything on first, with the host running, shows that the bare figure at the end
    // comes from the failed downloads.
    dresser.EquipWeapon("pistol");
    dresser.EquipArmor(std::optional<std::string>("armor_warden"));
    dresser.EquipSkin("Marla");
    WaitForArmour();
    RunUntil([&] { return dresser.Weapon && hero.Get("model").Require<render::MeshRenderer>().MainTexture; });

    // Bundles still loaded would answer the requests below from memory, and stopping the host
    // would make no difference.
    AssetManager::Instance().UnloadBundle("weapon");
    AssetManager::Instance().UnloadBundle("armor");
    AssetManager::Instance().UnloadBundle("skins");
    host.Stop();
    dresser.EquipWeapon("shotgun");
    dresser.EquipArmor(std::optional<std::string>("armor_cork"));
    // A second change behind one that fails: if the first did not let go of its turn, isArmorBusy
    // would stay set and the wait below would run out.
    dresser.EquipArmor(std::optional<std::string>("armor_riveted"));
    const RoutineHandle skin = dresser.EquipSkin("Vesko");
    RunUntil([&] { return !dresser.isArmorBusy && skin.IsDone(); });
    EXPECT_FALSE(dresser.Weapon);
    EXPECT_EQ(Hand().ChildCount(), 0);
    EXPECT_THAT(On(CharacterEquipper::TorsoPath), IsEmpty());
    EXPECT_THAT(On(CharacterEquipper::HeadPath), IsEmpty());
    EXPECT_THAT(On(CharacterEquipper::RightLegPath), ElementsAre("R_knee_jnt"));
    EXPECT_FALSE(hero.Get("model").Require<render::MeshRenderer>().MainTexture);
    // Each failed download is logged.
    EXPECT_THAT(world.TakeErrors(), testing::Not(IsEmpty()));
}

/// The lobby's hero wears what the signed-in player has equipped, and changes with it.
TEST_F(CharacterEquipperTest, TheLobbysHeroFollowsThePlayersEquipment) {
    // The game's own template brings its own equipper; the fixture's figure plays no part in this
    // test.
    Node& lobbyHero = world.Instantiate(world.Content()->Get<Template>("lobby_hero"));
    CharacterEquipper& equipper = lobbyHero.Require<CharacterEquipper>();
    const auto skin = [&] { return lobbyHero.Get("model").Require<render::MeshRenderer>().MainTexture; };
    const auto torso = [&] {
        const Node& bone = lobbyHero.Get(CharacterEquipper::TorsoPath);
        // Gives the name only when exactly one piece is there, so waiting for a name also waits
        // until the piece before it has gone.
        return bone.ChildCount() == 1 ? bone.Child(0).Name : fmt::format("{} pieces", bone.ChildCount());
    };
    // The character is set only further down, so these frames show that the hero copes without one
    // and holds nothing.
    world.RunFrames(3);
    EXPECT_FALSE(equipper.Weapon);

    const auto item = [](auto kind, std::string id, std::string asset) {
        kind->Id = std::move(id);
        kind->Asset = std::move(asset);
        return kind;
    };
    const ItemPtr cork = item(std::make_shared<ItemArmor>(), "armor_1", "armor_cork");
    const ItemPtr warden = item(std::make_shared<ItemArmor>(), "armor_4", "armor_warden");
    const ItemPtr marla = item(std::make_shared<ItemSkin>(), "skin_2", "Marla");
    root.Character = std::make_shared<Character>();
    Inventory& inventory = root.Character->Inventory;
    for (const ItemPtr& owned :
         {ItemPtr(root.Weapons[0]), ItemPtr(root.Weapons[3]), ItemPtr(root.Weapons[5]), cork, warden, marla}) {
        inventory.AddItem(owned, 0, 1);
    }
    // Equips an owned item by its id; the slot None takes it off again.
    const auto equip = [&](std::string_view id, ItemSlot slot) { inventory.Equip(*inventory.ItemById(id), slot); };
    equip("knife", ItemSlot::Melee);
    equip("heavy", ItemSlot::Heavy);
    equip("grenade", ItemSlot::Grenade);
    equip("armor_1", ItemSlot::Armor);

    // The dearest weapon but a grenade, the default skin without one, and the armour.
    Received<AssetManager::TextureRef> vesko;
    AssetManager::GetSkin("Vesko", vesko);
    RunUntil([&] { return equipper.Weapon && skin() && torso() == "armor_cork_Torso" && vesko; });
    // The heavy weapon is worth 900 and the knife 100.
    EXPECT_EQ(equipper.Weapon->Name, "he_test");
    EXPECT_EQ(lobbyHero.Get("model").Require<render::Animator>().GetInteger("weapon type"), 3);
    EXPECT_EQ(skin(), *vesko);

    // Leaves the knife, worth 100, and the grenade, so the hero changes to the knife. The new
    // armour goes into the slot without the old one being taken off first.
    equip("heavy", ItemSlot::None);
    equip("armor_4", ItemSlot::Armor);
    equip("skin_2", ItemSlot::Skin);
    RunUntil([&] { return equipper.Weapon && equipper.Weapon->Name == "me_test" && torso() == "armor_warden_Torso"; });
    EXPECT_EQ(lobbyHero.Get("model").Require<render::Animator>().GetInteger("weapon type"), 0);
    RunUntil([&] { return skin() && skin() != *vesko; });

    // Taking off the armour and the last weapon leaves the figure as it was, until others are equipped.
    equip("armor_4", ItemSlot::None);
    equip("knife", ItemSlot::None);
    // Nothing should change, so there is no condition to wait for; half a second lets a wrong
    // change show. The grenade is still equipped and must not come into the hand.
    world.RunFor(0.5);
    EXPECT_EQ(torso(), "armor_warden_Torso");
    ASSERT_TRUE(equipper.Weapon);
    EXPECT_EQ(equipper.Weapon->Name, "me_test");
    equip("armor_1", ItemSlot::Armor);
    equip("heavy", ItemSlot::Heavy);
    RunUntil([&] { return torso() == "armor_cork_Torso" && equipper.Weapon && equipper.Weapon->Name == "he_test"; });
}

TEST_F(CharacterEquipperTest, AFigureThatGoesMeanwhileIsLeftAlone) {
    const RoutineHandle weapon = dresser.EquipWeapon("pistol");
    // The routine only asks for the model.
    EXPECT_TRUE(weapon.IsDone());
    EXPECT_FALSE(weapon.HasFailed());
    dresser.EquipArmor(std::optional<std::string>("armor_riveted"));
    const RoutineHandle skin = dresser.EquipSkin("Marla");
    // The figure goes at once, with its requests still open, so the answers find nobody to dress.
    // From here on the fixture's hero, dresser and animator refer to destroyed objects and must
    // not be used.
    hero.DestroyNow();

    Received<TemplateRef> model;
    Received<AssetManager::TextureRef> picture;
    // The test asks for the same weapon and skin on its own account. Once these have come, the
    // figure's answers are due as well, and the check does not run too early.
    AssetManager::GetWeapon("pi_test", model);
    AssetManager::GetSkin("Marla", picture);
    RunUntil([&] { return model && picture && skin.IsDone(); });
    // The armour has no such sign, as its busy flag went with the figure, so some more time is
    // given.
    world.RunFor(0.5);
    // Nothing was made for it.
    EXPECT_THAT(world.Root().Children(), testing::Each(testing::Field(&Node::Name, testing::Ne("pi_test"))));
    EXPECT_THAT(world.Root().Children(), testing::Each(testing::Field(&Node::Name, testing::Ne("armor_riveted"))));
}

}  // namespace
}  // namespace tarnwick
