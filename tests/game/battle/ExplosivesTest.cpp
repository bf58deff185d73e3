/*
 * Sets off blasts, rockets, grenades and medkits through the local avatar, steps a small test
 * world, and checks what is left in the players' records: health, hits, kills, deaths and
 * statistics. SetUp builds the map, the battle and the armed local player; a test then adds
 * puppets at chosen distances and lets the world run, so that they are in place before the blast.
 * Some tests call _Explode or the RPC handler directly to get exact distances, while others fire
 * or throw and wait for the projectile to burst. Damage comes down to ExplosionDamage, which the
 * first test pins by itself.
 */
#include "game/TestBattle.h"

#include "engine/audio/Mixer.h"
#include "engine/input/Device.h"
#include "engine/physics/Arena.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/room/NetworkView.h"
#include "game/avatar/CameraSettings.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/PlayerController.h"
#include "game/avatar/PlayerState.h"
#include "game/avatar/WeaponBehaviour.h"
#include "game/battle/BattleMechanics.h"
#include "game/battle/GrenadeController.h"
#include "game/battle/ProjectileController.h"
#include "game/battle_ui/BattleView.h"
#include "game/battle_ui/BattleViewBridge.h"
#include "game/core/AudioManager.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"

namespace tarnwick {
namespace {

/// The local avatar (actor 1) with a launcher on a floor, outside a room so that every call stays here, and a puppet
/// for each other actor, placed by the test. The player owns grenades and medkits.
struct ExplosivesTest : testing::Test {
    // Declared first, so it is built before the fields below and destroyed after them.
    TestWorld World{OpenTestContent()};
    physics::Arena Map;
    GameController& Root = GameController::Instance();
    std::shared_ptr<ItemWeapon> Launcher = TestWeapon(
        "launcher", WeaponType::Heavy, {{"DAM", 80}, {"FR", 1}, {"CAP", 1}, {"RT", 2}, {"ER", 3.5f}, {"FS", 30}});
    // The blast checks of the thrown grenade use this damage of 50 and radius of 4, and the HUD
    // test expects this reload of 5.
    std::shared_ptr<ItemWeapon> Pinecone = TestWeapon(
        "pinecone", WeaponType::Grenade,
        {{"DAM", 50}, {"QT", 3}, {"FD", 0.5f}, {"ER", 4}, {"ET", 2}, {"RT", 5}, {"drag", 1.5f}, {"bounciness", 0.2f}});
    std::shared_ptr<ItemConsumable> Bandage = std::make_shared<ItemConsumable>();
    // Battle and Local are plain pointers that own nothing; they are null until SetUp fills them.
    BattleController* Battle = nullptr;
    PlayerController* Local = nullptr;
    BattlePlayerModelPtr Own = std::make_shared<BattlePlayerModel>();
    // Keyed by actor number and filled by AddPuppet, so that a test can compare a killer or a
    // struck player with the puppet on the screen.
    std::map<int, NetworkPlayerController*> Puppets;

    void SetUp() override {
        GameController::IsInit = true;
        Root.Weapons = {Launcher, Pinecone};
        CameraSettings::Dictionary[ItemCamera::Gun] = {.FOV = 55, .FOVWorld = 70};
        Bandage->Id = "bandage";
        // The medkit test rests on these two numbers: 20 health becomes 60, and a second use has
        // to wait 8 seconds.
        Bandage->Value = 40;
        Bandage->ReloadTime = 8;
        Root.Character = std::make_shared<Character>();
        for (const auto& [item, slot] : {std::pair<ItemPtr, ItemSlot>{Pinecone, ItemSlot::Grenade},
                                         std::pair<ItemPtr, ItemSlot>{Bandage, ItemSlot::Medkit}}) {
            // The item goes into the inventory first, because Equip takes the entry that ItemById
            // finds there. Three of each is the count that the HUD test expects.
            Root.Character->Inventory.AddItem(item, 0, 3);
            Root.Character->Inventory.Equip(*Root.Character->Inventory.ItemById(item->Id), slot);
        }
        Map.Build(World);
        Battle = &MakeTestBattle(World);
        Battle->EffectTemplates = {World.Content()->Get<Template>("launcher_rocket")};
        Battle->GrenadeTemplate = World.Content()->Get<Template>("test_grenade");

        AddTestPlayer(*Battle, Own, 1, {Launcher});
        Own->SelectWeapon(*Launcher);
        // The record is registered, armed and made the battle's own before the avatar's node is
        // created and bound to it.
        Battle->PlayerModel = Own;
        Node& local = World.Instantiate(World.Content()->Get<Template>("Male player"));
        Local = &local.Require<PlayerController>();
        BattleController::Seams.InitLocalAvatar(local, Own);
        // The battle's own view, which carries the kill feed.
        Node& feed = World.CreateNode("battle view");
        Battle->_networkView = feed.AddComponent<net::NetworkView>();
        World.Get<input::Device>().IsCursorCaptured = true;
        // The avatar gets a moment to settle, and errors logged during the set-up are dropped so
        // that a test starts with an empty list.
        World.RunFor(0.3);
        static_cast<void>(World.TakeErrors());
    }
    void TearDown() override {
        Root.Character.reset();
        // Both flags are static, so a value set by one test would otherwise carry over into the
        // next.
        GrenadeController::OverrideExplodeOnContact = false;
        BattleController::DisableSelfDamage = false;
    }

    /// A puppet of another player, standing at `feet` with full health unless told.
    BattlePlayerModel& AddPuppet(int actor, Vector3 feet, int health = 100) {
        // The record is registered before the puppet is made, because InitPuppet is given nothing
        // but the actor number. The health is written after AddTestPlayer, so the value asked for
        // is the one that stays.
        auto record = std::make_shared<BattlePlayerModel>();
        AddTestPlayer(*Battle, record, actor, {Launcher});
        record->Health = health;
        Node& puppet = World.Instantiate(World.Content()->Get<Template>("Male"), feet, Euler(0, 180, 0));
        Puppets[actor] = &puppet.Require<NetworkPlayerController>();
        static_cast<void>(BattleController::Seams.InitPuppet(puppet, actor));
        puppet.Require<PlayerState>().Active = true;
        // The local shared pointer ends here, so the reference relies on the battle holding the
        // record.
        return *record;
    }
    // Uses at(), so an actor that was never added throws instead of quietly creating an empty
    // record.
    BattlePlayerModel& Record(int actor) { return *Battle->PlayerModels.at(actor); }

    /// A stand-in launcher in the hand, its muzzle half a metre ahead of the eye.
    void HoldLauncher() {
        Node& gun = World.CreateNode("launcher");
        Node& fire = World.CreateNode("fire");
        fire.SetParent(gun);
        fire.SetLocalPosition({0.15f, -0.15f, 0.5f});
        gun.AddComponent<WeaponBehaviour>([&fire](WeaponBehaviour& hooks) { hooks.Fire = fire; });
        gun.SetParent(Local->View().GetNode());
        // With the gun exactly at the eye, the offset of the fire node is also the muzzle's offset
        // from the eye. The wall test needs this: a muzzle 0.5 m ahead lies inside a wall that
        // starts at 0.45 m.
        gun.SetLocalPosition(Vector3(0));
        Local->WeaponGO = gun;
    }
    ProjectileController* FlyingRocket() {
        // Inactive nodes are searched too, so a null result means that no rocket is left at all,
        // not merely that it is hidden. The tests use null as proof of removal.
        const auto rocket = World.Root().GetComponentInChildren<ProjectileController>(Include::Inactive);
        return rocket.Get();
    }
    GrenadeController* FlyingGrenade() {
        return World.Root().GetComponentInChildren<GrenadeController>(Include::Inactive).Get();
    }
    /// The sound service, with effects on, so that bangs can be counted on their sources.
    void HearSounds() {
        World.Instantiate(World.Content()->Get<Template>("sound_effects"));
        Root.Settings.SoundEnabled = true;
        Root.SavesLoaded = true;
        World.RunFrames(2);
    }
};

TEST(ExplosionDamage, IsWholeWithinHalfAMetreAndFallsLinearlyToNothingAtTheRadiusBeyond) {
    struct Case {
        float Distance;
        int Damage;
    };
    // A radius of 4 and a damage of 100; part of a point rounds up.
    for (const Case each :
         {Case{0, 100}, Case{0.5f, 100}, Case{1.5f, 75}, Case{2.5f, 50}, Case{4.4f, 3}, Case{4.5f, 0}, Case{9, 0}}) {
        // The fall-off is damage * (1 - (distance - 0.5) / radius), rounded up and never below 0.
        // At 4.4 m that is 100 * (1 - 3.9 / 4) = 2.5, which gives 3; at 4.5 m it reaches 0.
        EXPECT_EQ(BasePlayerController::ExplosionDamage(each.Distance, 4, 100), each.Damage) << each.Distance;
    }
}

TEST_F(ExplosivesTest, ABlastHurtsEachAvatarByItsDistanceAndSparesTheDeadAndTheOneStruckDirectly) {
    // Moves the shooter 50 m from the blast, so that its own health and hits stay out of the sums.
    Local->Teleport({0, 0, -40});
    AddPuppet(2, {1.5f, 0, 10});  // 1 m beyond the whole-damage sphere: 75.
    AddPuppet(3, {0, 0, 12.5f});  // 50.
    AddPuppet(4, {0, 0, 14.6f});  // Beyond the fall-off, yet in the cast: a hit of 0.
    AddPuppet(5, {-1, 0, 10}, 0).State = PlayerGameState::Dead;
    AddPuppet(6, {0, 0, 9});  // The one that the rocket struck.
    World.RunFor(0.2);
    Node& blast = World.CreateNode("blast");
    blast.SetPosition({0, 0, 10});

    // The arguments are the blast's node, the radius, the damage, whether it is a grenade's, and
    // the actor struck directly, who is left out. With a radius of 4 the damage ends at 4.5 m, so
    // actor 4 at 4.6 m takes 0.
    Local->_Explode(blast, 4, 100, false, 6);
    EXPECT_EQ(Record(2).Health, 25);
    EXPECT_EQ(Record(3).Health, 50);
    EXPECT_EQ(Record(4).Health, 100);
    EXPECT_EQ(Record(5).Health, 0);
    EXPECT_EQ(Record(6).Health, 100);
    // Actors 2, 3 and 4 count, the last although it lost nothing; the dead one and the one left
    // out do not. The damage recorded is 75 + 50 + 0 = 125.
    EXPECT_EQ(Own->Hits, 3);
    EXPECT_EQ(Own->BattleStats.WeaponDamageGet(WeaponType::Heavy), 125);
    EXPECT_EQ(Own->Kills, 0);
    EXPECT_EQ(Own->Health, 100);
}

TEST_F(ExplosivesTest, OneGrenadeBlastThatKillsTwoScoresOneMultipleKillAndBothDieOnTheThrowersScreen) {
    Local->Teleport({0, 0, -40});
    AddPuppet(2, {0.3f, 0, 10});
    // At 2 m the blast does 100 * (1 - 1.5 / 4) = 62.5, rounded up to 63, which is enough for 40
    // health but would not kill a full one.
    AddPuppet(3, {-2, 0, 10}, 40);
    World.RunFor(0.2);
    Node& blast = World.CreateNode("blast");
    blast.SetPosition({0, 0, 10});

    Local->_Explode(blast, 4, 100, true, std::nullopt);
    EXPECT_TRUE(Record(2).IsDead());
    EXPECT_TRUE(Record(3).IsDead());
    // Kills rises once for the whole blast, while KillsGrenade and KillHistory count each victim.
    EXPECT_EQ(Own->Kills, 1);
    EXPECT_EQ(Own->BattleStats.KillsGrenade, 2);
    EXPECT_EQ(Own->KillHistory.size(), 2);
    // The dead are not hurt again.
    Local->_Explode(blast, 4, 100, true, std::nullopt);
    EXPECT_EQ(Own->Hits, 2);
}

TEST_F(ExplosivesTest, TheShooterCanDieOfItsOwnBlastOnceUnlessSelfDamageIsOffAndThatIsADeathAndNoKill) {
    Node& blast = World.CreateNode("blast");
    // The avatar stands at the origin, so 0.2 m is within the whole-damage sphere and the figures
    // below are not reduced by distance.
    blast.SetPosition({0, 0, 0.2f});
    BattleController::DisableSelfDamage = true;
    Local->_Explode(blast, 4, 150, true, std::nullopt);
    EXPECT_EQ(Own->Health, 100);

    BattleController::DisableSelfDamage = false;
    Local->_Explode(blast, 4, 30, false, std::nullopt);
    EXPECT_EQ(Own->Health, 70);
    // The 30 points were taken from the shooter's health, but damage to oneself is not credited to
    // the weapon's statistics.
    EXPECT_EQ(Own->BattleStats.WeaponDamageGet(WeaponType::Heavy), 0);
    Local->_Explode(blast, 4, 150, true, std::nullopt);
    EXPECT_TRUE(Own->IsDead());
    EXPECT_FALSE(Local->IsActive);
    EXPECT_EQ(Own->Deaths, 1);
    EXPECT_EQ(Own->Kills, 0);
    EXPECT_EQ(Own->BattleStats.Kills, 0);
    EXPECT_EQ(Own->BattleStats.KillsGrenade, 0);
    EXPECT_EQ(Own->Scores, 0);
    EXPECT_TRUE(Own->KillHistory.empty());
    Local->_Explode(blast, 4, 150, true, std::nullopt);
    EXPECT_EQ(Own->Deaths, 1);
}

TEST_F(ExplosivesTest, ABlastThatKillsTheThrowerAndAnotherIsOnePlainKillOfTheOther) {
    // The distance to the blast is the root of 0.3² + 0.3², about 0.42 m, so this puppet takes the
    // whole 150 as the thrower does.
    AddPuppet(2, {0.3f, 0, 0.5f});
    World.RunFor(0.2);
    Node& blast = World.CreateNode("blast");
    blast.SetPosition({0, 0, 0.2f});

    Local->_Explode(blast, 4, 150, true, std::nullopt);
    EXPECT_TRUE(Own->IsDead());
    EXPECT_TRUE(Record(2).IsDead());
    EXPECT_EQ(Own->Kills, 1);
    EXPECT_EQ(Own->BattleStats.KillsGrenade, 1);
    // Two avatars died, but the thrower's own death does not count towards a multiple kill.
    EXPECT_EQ(Own->ScoreActions.count(static_cast<int>(BattleActions::MultipleKill)), 0);
    ASSERT_EQ(Own->KillHistory.size(), 1);
    EXPECT_EQ(Own->KillHistory[0].ActorId, 2);
}

TEST_F(ExplosivesTest, TheVictimsClientDiesOfABlastOnceAndDropsBlastsThatItsSenderDidNotSetOff) {
    AddPuppet(2, {0, 0, 6});
    World.RunFor(0.2);
    const auto thrower = std::make_shared<net::Member>();
    thrower->ActorNumber = 2;
    const auto liar = std::make_shared<net::Member>();
    liar->ActorNumber = 3;
    int flashes = 0;
    // Counts the hit flashes in place of the real hook. The lambda holds a reference to a local
    // variable, so the old hook has to be put back before the test ends.
    const auto screen = std::exchange(BattleController::Seams.ShowHit, [&flashes](bool) { ++flashes; });
    // The first argument names the thrower and the last is the member who sent the call. Actor 3
    // speaks for actor 2 here, so the call is dropped; the next one has the right sender but a
    // negative damage.
    Local->OnCaughtInExplosionRPC(2, 1, 90, true, liar);
    Local->OnCaughtInExplosionRPC(2, 1, -50, true, thrower);
    EXPECT_EQ(Own->Health, 100);

    Local->OnCaughtInExplosionRPC(2, 1, 60, true, thrower);
    EXPECT_EQ(Own->Health, 40);
    EXPECT_FALSE(Own->IsDead());
    Local->OnCaughtInExplosionRPC(2, 1, 60, true, thrower);
    EXPECT_TRUE(Own->IsDead());
    EXPECT_EQ(Own->Deaths, 1);
    EXPECT_EQ(Local->LastKiller.Get(), Puppets[2]);
    // A second blast on the dead, as the next tick of a grenade sends, changes nothing.
    Local->OnCaughtInExplosionRPC(2, 1, 60, true, thrower);
    EXPECT_EQ(Own->Deaths, 1);
    // One flash for each blast that hurt: the two dropped calls and the one on the dead show
    // nothing.
    EXPECT_EQ(flashes, 2);
    BattleController::Seams.ShowHit = screen;
    static_cast<void>(World.TakeErrors());
}

TEST_F(ExplosivesTest, ARocketBurstsOnThePuppetItStrikesWhichTakesTheLaunchersHitAndNoBlast) {
    HoldLauncher();
    AddPuppet(2, {0, 0, 8});
    AddPuppet(3, {1.2f, 0, 8});
    World.RunFor(0.2);
    // Worked out before the shot, while both records are still as the rocket will find them.
    const int hit = BattleMechanics::CalcDamage(*Own, Record(2), false);
    Local->Face({0, 1, 8});

    Local->CreateProjectileByInfo({0, 1, 8}, BasePlayerController::ProjectileInfoGet(*Launcher));
    ProjectileController* rocket = FlyingRocket();
    ASSERT_TRUE(rocket);
    EXPECT_TRUE(rocket->IsArmed());
    World.RunFor(0.4);
    ASSERT_TRUE(rocket->IsExploded());
    EXPECT_FALSE(rocket->Model->IsActive());
    EXPECT_TRUE(rocket->Explosion->IsActive());
    EXPECT_EQ(Record(2).Health, 100 - hit);
    EXPECT_LT(Record(3).Health, 100);
    // The burst point depends on where the rocket meets the first puppet, so the neighbour's loss
    // is only bounded: more than nothing and less than the whole 80.
    EXPECT_GT(Record(3).Health, 100 - 80);
    EXPECT_EQ(Own->Health, 100);
    World.RunFor(ProjectileController::kExplosionShown + 0.1);
    EXPECT_FALSE(FlyingRocket());
}

TEST_F(ExplosivesTest, ARocketFiredWithTheMuzzleInAWallBurstsAtOnceAtTheEye) {
    HoldLauncher();
    Map.Box({-2, 0, 0.45f}, {2, 3, 0.6f});
    // SetUp has already built the map without this wall, so it is built again to take the box in.
    Map.Build(World);
    World.RunFrames();
    Local->Face({0, 1.6f, 8});
    Local->CreateProjectileByInfo({0, 1.6f, 8}, BasePlayerController::ProjectileInfoGet(*Launcher));
    World.RunFrames();
    ProjectileController* rocket = FlyingRocket();
    ASSERT_TRUE(rocket);
    EXPECT_TRUE(rocket->IsExploded());
    // The burst is at the eye and not at the muzzle, which is already inside the wall.
    EXPECT_NEAR(glm::length(rocket->GetNode().Position() - Local->View().GetNode().Position()), 0, 0.01f);
    // Its shooter stands in its blast: 1.6 m from the eye to the feet.
    EXPECT_EQ(Own->Health, 100 - BasePlayerController::ExplosionDamage(1.6f, 3.5f, 80));
}

TEST_F(ExplosivesTest, ARocketThatStrikesNothingNeverBurstsAndIsGoneAfterTenSeconds) {
    HoldLauncher();
    // Aimed almost straight up, so that nothing on the map is in the way.
    Local->Face({0, 100, 1});
    Local->CreateProjectileByInfo({0, 100, 1}, BasePlayerController::ProjectileInfoGet(*Launcher));
    World.RunFor(ProjectileController::kLifetime - 0.3);
    ASSERT_TRUE(FlyingRocket());
    EXPECT_FALSE(FlyingRocket()->IsExploded());
    // This ends 0.2 s past the lifetime, after a check 0.3 s before it, so the removal is pinned
    // from both sides.
    World.RunFor(0.5);
    EXPECT_FALSE(FlyingRocket());
}

TEST_F(ExplosivesTest, AThrownGrenadeGoesOffAfterItsFuseAndHurtsOnEachTickOfItsBlast) {
    // A lob that lands a couple of metres ahead, short of the puppet.
    Battle->GrenadeForce = 4;
    AddPuppet(2, {0, 0, 4.5f});
    World.RunFor(0.2);
    Local->Face({0, 1.6f, 4});
    Local->SendThrowGrenade();
    GrenadeController* grenade = FlyingGrenade();
    ASSERT_TRUE(grenade);
    EXPECT_GT(grenade->GetNode().Require<physics::RigidBody>().Velocity.y, 0);
    EXPECT_FALSE(grenade->IsFuseStarted());
    // A second throw waits for the cooldown.
    Local->SendThrowGrenade();
    EXPECT_EQ(World.Root().GetComponentsInChildren<GrenadeController>().size(), 1);

    // The fuse does not burn from the throw: it starts later in the grenade's flight or landing,
    // so the delay is timed from that moment.
    ASSERT_TRUE(World.RunUntil([&] { return grenade->IsFuseStarted(); }, 3));
    World.RunFor(Pinecone->FuseDelay() - 0.1);
    EXPECT_FALSE(grenade->IsExploded());
    ASSERT_TRUE(World.RunUntil([&] { return grenade->IsExploded(); }, 0.3));
    World.RunFrames();
    const int first = Record(2).Health;
    const Vector3 at = grenade->GetNode().Position();
    // Measured from where the grenade really came to rest to the puppet's feet, since the landing
    // point is not fixed beforehand.
    EXPECT_EQ(first, 100 - BasePlayerController::ExplosionDamage(glm::length(Vector3(0, 0, 4.5f) - at), 4, 50));
    EXPECT_LT(first, 100);
    World.RunFor(1.1);
    // The second tick takes as much as the first: if 70 is left after one, 40 is left after two.
    // The next wait shows that no third tick follows.
    EXPECT_EQ(Record(2).Health, std::max(0, 2 * first - 100));
    World.RunFor(1.1);
    EXPECT_EQ(Record(2).Health, std::max(0, 2 * first - 100));
    // The thrower stands in its own blast too: two ticks on each of them.
    EXPECT_EQ(Own->Hits, 4);
    EXPECT_LT(Own->Health, 100);
}

TEST_F(ExplosivesTest, AGrenadeThatStrikesAPlayerWhileItsFuseBurnsExplodesOnceOnThatContact) {
    HearSounds();
    GrenadeController::OverrideExplodeOnContact = true;
    AddPuppet(2, {0, 0, 6});
    World.RunFor(0.2);
    Node& thrown =
        World.Instantiate(World.Content()->Get<Template>("test_grenade"), Vector3(0, 0.3f, 3), Quaternion(1, 0, 0, 0));
    // A handle turns false once the node is destroyed, whereas the plain reference would dangle.
    const Handle<Node> kept = thrown;
    GrenadeController& grenade = thrown.Require<GrenadeController>();
    // This grenade is placed without a throw, so the test gives it its fuse.
    grenade.FuseDelay = 1.5f;
    ASSERT_TRUE(World.RunUntil([&] { return grenade.IsFuseStarted(); }, 2));
    EXPECT_FALSE(grenade.IsExploded());

    thrown.SetPosition({0, 1, 5.2f});
    // About 0.8 m at 8 m/s takes a tenth of a second, far less than the fuse of 1.5 s, so a burst
    // this early can only come from the contact.
    thrown.Require<physics::RigidBody>().Velocity = {0, 0, 8};
    ASSERT_TRUE(World.RunUntil([&] { return grenade.IsExploded(); }, 0.5));
    EXPECT_EQ(grenade.Player.Get(), Puppets[2]);
    const auto& mixer = World.Get<audio::Mixer>();
    const audio::AudioSource& source = thrown.Require<audio::AudioSource>();
    EXPECT_EQ(mixer.Playing(&source).size(), 1);
    // The fuse's end passes without a second bang, after the first has died away.
    World.RunFor(2);
    // Checked before the mixer is asked, because the audio source belongs to this node and would
    // be gone with it.
    ASSERT_TRUE(kept);
    EXPECT_TRUE(mixer.Playing(&source).empty());
    World.RunFor(1.2);
    EXPECT_FALSE(kept);
}

TEST_F(ExplosivesTest, AMedkitHealsWhatIsMissingUnderItsCooldownAndNeverTheWholeOrTheDead) {
    Local->SendUseMedkit();
    // At full health nothing is used, so the time keeps its starting mark and no cooldown begins.
    EXPECT_EQ(Local->MedkitUseTime, BasePlayerController::kLongAgo);

    Own->Health = 90;
    Local->SendUseMedkit();
    // 90 + 40 is capped at 100.
    EXPECT_EQ(Own->Health, 100);
    EXPECT_NE(Local->MedkitUseTime, BasePlayerController::kLongAgo);
    Own->Health = 20;
    Local->SendUseMedkit();
    // Still 20, since the use just before started the cooldown of 8 seconds.
    EXPECT_EQ(Own->Health, 20);
    World.RunFor(Bandage->ReloadTime + 0.1);
    Local->SendUseMedkit();
    EXPECT_EQ(Own->Health, 60);

    World.RunFor(Bandage->ReloadTime + 0.1);
    Own->Health = 0;
    Own->State = PlayerGameState::Dead;
    const double used = Local->MedkitUseTime;
    Local->SendUseMedkit();
    EXPECT_EQ(Own->Health, 0);
    // A refused use leaves the time alone as well, so it cannot start or lengthen a cooldown.
    EXPECT_EQ(Local->MedkitUseTime, used);
}

TEST_F(ExplosivesTest, TheHudCountsTheGrenadesAndMedkitsLeftAndTimesTheirCooldowns) {
    RefreshBattleView();
    ASSERT_TRUE(BattleView::Current);
    // A reference into the current view, so the checks after the second refresh read the new
    // values through it.
    const BattleViewAvatar& avatar = BattleView::Current->Avatar;
    EXPECT_FALSE(avatar.GrenadeName.empty());
    EXPECT_FALSE(avatar.MedkitName.empty());
    EXPECT_EQ(avatar.Grenades, 3);
    EXPECT_EQ(avatar.Medkits, 3);
    // Nothing has been thrown yet, so the time since the last throw is already beyond the reload
    // and the grenade shows as ready.
    EXPECT_GT(avatar.SinceGrenade, avatar.GrenadeReload);

    Local->SendThrowGrenade();
    // A medkit is refused at full health, so some has to be missing for its cooldown to start.
    Own->Health = 50;
    Local->SendUseMedkit();
    World.RunFor(1);
    RefreshBattleView();
    EXPECT_NEAR(avatar.SinceGrenade, 1, 0.1);
    EXPECT_EQ(avatar.GrenadeReload, 5);
    EXPECT_NEAR(avatar.SinceMedkit, 1, 0.1);
    EXPECT_EQ(avatar.MedkitReload, 8);
    // The view is static and would otherwise stay behind for the next test.
    BattleView::Current.reset();
}

}  // namespace
}  // namespace tarnwick
