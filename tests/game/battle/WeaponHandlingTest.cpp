#include <thread>

#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/physics/Arena.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/PlayerController.h"
#include "game/avatar/PlayerState.h"
#include "game/avatar/WeaponState.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleMechanics.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle_ui/BattleView.h"
#include "game/battle_ui/BattleViewBridge.h"
#include "game/core/Config.h"
#include "game/core/Consts.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/LaunchOptions.h"
#include "support/TestHost.h"

namespace tarnwick {
namespace {

constexpr double kFrame = 1.0 / 60;
/// The wall that every ray of a test meets, this far ahead of the eye.
constexpr float kWallZ = 3;

/// A number of the weapon's own data, read as the game data has it, not through the catalogue's derived values.
float Raw(const ItemWeapon& weapon, std::string_view key, float fallback = 0) {
    const auto found = weapon.Features->find(key);
    return found == weapon.Features->end() ? fallback : found->second;
}

/// Seconds between two shots: pistols fire three a second, melee weapons swing at their own rate.
float ExpectedShootDelay(const ItemWeapon& weapon) {
    if (weapon.Type == WeaponType::Pistol) return 1.0f / 3;
    return 1 / Raw(weapon, weapon.Type == WeaponType::Melee ? "HR" : "FR");
}

bool FiresWhileHeld(WeaponType type) {
    return type == WeaponType::Assault || type == WeaponType::Machine || type == WeaponType::Melee;
}

/// The battle's local avatar on a floor before a wall, armed in turn with weapons of the game's own catalogue as the
/// host serves them, models included. It stands outside a room, so that every call stays here. A puppet waits out of
/// the way until a test puts it before the avatar.
struct WeaponHandlingTest : testing::Test {
    TestHost Host;
    TestWorld World{OpenTestContent()};
    physics::Arena Map;
    GameController& Root = GameController::Instance();
    BattleController* Battle = nullptr;
    PlayerController* Local = nullptr;
    NetworkPlayerController* Puppet = nullptr;
    BattlePlayerModelPtr Own;
    BattlePlayerModelPtr Other = std::make_shared<BattlePlayerModel>();

    void SetUp() override {
        Random::Seed(7449);
        World.Get<LaunchOptions>().Server = Host.Address();
        Config::SetServerAddresses();
        Data::BaseUrl = Config::ResourcesUrl();
        bool failed = false;
        const auto onError = [&failed] { failed = true; };
        const auto keep = [this](auto weapons, const auto&...) { Root.Weapons = std::move(weapons); };
        const auto load = [this](Routine routine) {
            const RoutineHandle loading = Root.StartRoutine(std::move(routine));
            return RunUntil([&loading] { return loading.IsDone(); });
        };
        ASSERT_TRUE(load(Data::ItemsLoad(true, keep, onError)));
        ASSERT_TRUE(load(Data::LoadCameras(onError)));
        ASSERT_TRUE(load(Data::ConstantsLoad(onError)));
        Data::Clear();
        ASSERT_FALSE(failed);
        GameController::IsInit = true;

        Map.Box({-20, 0, kWallZ}, {20, 10, kWallZ + 1});
        Map.Build(World);
        Node& holder = World.CreateNode("battle");
        holder.SetActive(false);
        Battle = &holder.AddComponent<BattleController>();
        BattleController::Instance = *Battle;
        Battle->EffectTemplates = {World.Content()->Get<Template>("Bullet")};

        Other->ActorId = Other->TeamId = 2;
        Other->MaxHealth = 10000;
        Other->PrepareForRound(true);
        Battle->PlayerModels[2] = Other;
        Node& puppet = World.Instantiate(World.Content()->Get<Template>("Male"), Vector3(15, 0, 0), Euler(0, 180, 0));
        Puppet = &puppet.Require<NetworkPlayerController>();
        static_cast<void>(BattleController::Seams.InitPuppet(puppet, 2));
        puppet.Require<PlayerState>().Active = true;
        World.Get<input::Device>().IsCursorCaptured = true;
    }
    void TearDown() override {
        World.Get<LaunchOptions>().IsTouch = false;
        GameController::IsInit = false;
        static_cast<void>(World.TakeErrors());
    }

    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 60) {
        return World.RunUntilAnswered(condition, seconds);
    }

    /// Every catalogue weapon of these types.
    std::vector<ItemWeaponPtr> WeaponsOf(std::initializer_list<WeaponType> types) const {
        std::vector<ItemWeaponPtr> found;
        for (const ItemWeaponPtr& weapon : Root.Weapons) {
            if (std::ranges::find(types, weapon->Type) != types.end()) found.push_back(weapon);
        }
        EXPECT_FALSE(found.empty());
        return found;
    }

    /// A fresh local avatar (actor 1) at the origin with only this weapon, its model in the hand, looking straight at
    /// the wall, at rest.
    PlayerController& Arm(const ItemWeaponPtr& weapon) {
        if (Local) Local->GetNode().DestroyNow();
        Own = std::make_shared<BattlePlayerModel>();
        Own->ActorId = Own->TeamId = 1;
        Own->MaxHealth = 100;
        Own->Inventory.Items = {weapon};
        Own->PrepareForRound(true);
        Battle->PlayerModels[1] = Own;
        Battle->PlayerModel = Own;
        Node& local = World.Instantiate(World.Content()->Get<Template>("Male player"));
        Local = &local.Require<PlayerController>();
        BattleController::Seams.InitLocalAvatar(local, Own);
        EXPECT_TRUE(RunUntil([this, &weapon] { return Local->WeaponGO && Own->Weapon == weapon; })) << weapon->Id;
        Local->Face({0, 1.6f, kWallZ});
        World.RunFor(0.5);
        Angles.clear();
        return *Local;
    }

    /// The angles of the rays fired so far, in degrees from the view's axis (NewRayAngles).
    std::vector<float> Angles;
    void Collect() { std::ranges::copy(NewRayAngles(), std::back_inserter(Angles)); }
    /// A frame, and the rays that it fired.
    void Step(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            World.RunFrames();
            Collect();
        }
    }

    int Count() const { return Own->WeaponState->Count; }

    void Button(input::MouseButton button, bool isDown) {
        World.Get<input::Input>().Feed(input::ButtonEvent{button, isDown});
    }
    void Key(input::Key key, bool isDown) { World.Get<input::Input>().Feed(input::KeyEvent{key, isDown}); }
    /// A press and a release of the right button, which flip the aim.
    void ToggleAim() {
        Button(input::MouseButton::Right, true);
        World.RunFrames();
        Button(input::MouseButton::Right, false);
        World.RunFrames();
    }

    /// The engine times of the first `shots` shots under the player's fastest trigger: held down for a weapon that
    /// fires while held, else pressed anew every other frame. Gives up after `seconds`. A shot is a round taken from
    /// the magazine, or rays in flight: the reload that the last round starts refills the magazine at once.
    std::vector<double> FireAsFastAsPossible(int shots, double seconds = 10) {
        const bool held = FiresWhileHeld(Own->Weapon->Type);
        std::vector<double> times;
        int last = Count();
        for (int frame = 0; std::ssize(times) < shots && frame * kFrame < seconds; ++frame) {
            Button(input::MouseButton::Left, held || frame % 2 == 0);
            const size_t rays = Angles.size();
            Step();
            if (Count() < last || Angles.size() > rays) times.push_back(World.GetClock().Time());
            last = Count();
        }
        Button(input::MouseButton::Left, false);
        Step();
        return times;
    }

    /// The bullets that left the weapon since the last call, each as the angle in degrees between the view's axis and
    /// the point of the wall that it flies to. The bullets go before a physics step can move them.
    std::vector<float> NewRayAngles() {
        std::vector<float> angles;
        const Vector3 eye = Local->View().GetNode().Position();
        const Vector3 axis = Local->View().GetNode().Forward();
        for (physics::RigidBody* body : World.Root().GetComponentsInChildren<physics::RigidBody>()) {
            Node& bullet = body->GetNode();
            if (bullet.Name != "Bullet" || !bullet.IsActive()) continue;
            const Vector3 start = bullet.Position(), direction = Normalized(body->Velocity);
            const Vector3 target = start + direction * ((kWallZ - start.z) / direction.z);
            angles.push_back(glm::degrees(std::acos(std::min(1.0f, glm::dot(Normalized(target - eye), axis)))));
            bullet.SetActive(false);
            bullet.Destroy();
        }
        return angles;
    }
};

TEST_F(WeaponHandlingTest, EachWeaponFiresAtItsRateAndOnlyTheAutomaticOnesAndMeleeKeepFiringWhileHeld) {
    for (const ItemWeaponPtr& weapon : WeaponsOf({WeaponType::Melee, WeaponType::Pistol, WeaponType::Shotgun,
                                                  WeaponType::Machine, WeaponType::Assault, WeaponType::Rifle})) {
        SCOPED_TRACE(weapon->Id);
        Arm(weapon);
        const double pulled = World.GetClock().Time();
        const int shots = weapon->Type == WeaponType::Melee ? 4 : std::min(4, Count());
        const std::vector<double> times = FireAsFastAsPossible(shots);
        ASSERT_EQ(std::ssize(times), shots);
        // A machine gun spins up first, and then fires.
        EXPECT_NEAR(times[0] - pulled, Raw(*weapon, "PT"), 2.5 * kFrame);
        for (size_t shot = 1; shot < times.size(); ++shot) {
            const double gap = times[shot] - times[shot - 1];
            EXPECT_GE(gap, ExpectedShootDelay(*weapon) - 1e-6);
            EXPECT_LE(gap, ExpectedShootDelay(*weapon) + 2.5 * kFrame);
        }

        // Held for long enough to fire three times over, with a full magazine.
        Arm(weapon);
        const int before = Count();
        Button(input::MouseButton::Left, true);
        Step(static_cast<int>((Raw(*weapon, "PT") + 3.5 * ExpectedShootDelay(*weapon)) / kFrame));
        Button(input::MouseButton::Left, false);
        Step();
        if (FiresWhileHeld(weapon->Type)) {
            EXPECT_GE(before - Count(), 3);
        } else {
            EXPECT_EQ(before - Count(), 1);
        }
    }
}

TEST_F(WeaponHandlingTest, AMachineGunSpinsUpAgainAfterAPauseOfMoreThanHalfASecond) {
    for (const ItemWeaponPtr& weapon : WeaponsOf({WeaponType::Machine})) {
        SCOPED_TRACE(weapon->Id);
        Arm(weapon);
        ASSERT_EQ(FireAsFastAsPossible(2).size(), 2u);
        // Quick pulls keep it spinning.
        World.RunFor(0.3);
        const double pulled = World.GetClock().Time();
        const std::vector<double> soon = FireAsFastAsPossible(1);
        ASSERT_EQ(soon.size(), 1u);
        EXPECT_LT(soon[0] - pulled, 2.5 * kFrame);
        // After a pause it spins up from nothing.
        World.RunFor(0.6);
        const double again = World.GetClock().Time();
        const std::vector<double> late = FireAsFastAsPossible(1);
        ASSERT_EQ(late.size(), 1u);
        EXPECT_NEAR(late[0] - again, Raw(*weapon, "PT"), 2.5 * kFrame);
    }
}

TEST_F(WeaponHandlingTest, AnEmptiedMagazineReloadsFromThreeSpareMagazinesInTheWeaponsReloadTime) {
    for (const ItemWeaponPtr& weapon :
         WeaponsOf({WeaponType::Pistol, WeaponType::Shotgun, WeaponType::Assault, WeaponType::Rifle})) {
        SCOPED_TRACE(weapon->Id);
        Arm(weapon);
        const int capacity = static_cast<int>(Raw(*weapon, "CAP"));
        ASSERT_EQ(Count(), capacity);
        ASSERT_EQ(Own->WeaponState->Rest, 3 * capacity);

        // The last round starts the reload at once: the magazine is full again at the end of that frame, and the
        // weapon is ready when the reload time is over.
        const std::vector<double> times = FireAsFastAsPossible(capacity, 60);
        ASSERT_EQ(std::ssize(times), capacity);
        double emptied = times.back();
        if (Raw(*weapon, "grainNum", 1) > 1) {
            // A shot of several pellets takes its round with the last one, so the next pull asks for the reload.
            EXPECT_FALSE(Local->IsReloading);
            EXPECT_EQ(Count(), 0);
            Step(static_cast<int>(ExpectedShootDelay(*weapon) / kFrame) + 1);
            Button(input::MouseButton::Left, true);
            Step();
            emptied = World.GetClock().Time();
            Button(input::MouseButton::Left, false);
            Step();
            EXPECT_EQ(Angles.size(), static_cast<size_t>(capacity * Raw(*weapon, "grainNum")));
        }
        ASSERT_TRUE(Local->IsReloading);
        EXPECT_EQ(Count(), capacity);
        EXPECT_EQ(Own->WeaponState->Rest, 2 * capacity);
        // Neither the trigger nor the aim works meanwhile.
        EXPECT_TRUE(FireAsFastAsPossible(1, 0.5).empty());
        ToggleAim();
        EXPECT_FALSE(Local->IsZoomed());
        ASSERT_TRUE(RunUntil([this] { return !Local->IsReloading; }, 10));
        EXPECT_NEAR(World.GetClock().Time() - emptied, Raw(*weapon, "RT"), 2.5 * kFrame);
        EXPECT_EQ(Count(), capacity);
        EXPECT_EQ(Own->WeaponState->Rest, 2 * capacity);

        // R tops up a magazine that is not full, and does nothing to a full one.
        Key(input::Key::R, true);
        World.RunFrames();
        Key(input::Key::R, false);
        World.RunFrames();
        EXPECT_FALSE(Local->IsReloading);
        ASSERT_EQ(FireAsFastAsPossible(1).size(), 1u);
        Key(input::Key::R, true);
        World.RunFrames();
        Key(input::Key::R, false);
        World.RunFor(Raw(*weapon, "RT") + 0.1);
        EXPECT_FALSE(Local->IsReloading);
        EXPECT_EQ(Count(), capacity);
        EXPECT_EQ(Own->WeaponState->Rest, 2 * capacity - 1);
    }
}

TEST_F(WeaponHandlingTest, AMachineGunHasNoSpareRoundsAndAMeleeWeaponNeedsNone) {
    for (const ItemWeaponPtr& weapon : WeaponsOf({WeaponType::Machine})) {
        SCOPED_TRACE(weapon->Id);
        Arm(weapon);
        const int capacity = static_cast<int>(Raw(*weapon, "CAP"));
        EXPECT_EQ(Own->WeaponState->Rest, 0);
        ASSERT_EQ(std::ssize(FireAsFastAsPossible(capacity, 60)), capacity);
        // Nothing to reload from, and nothing more to fire.
        EXPECT_FALSE(Local->IsReloading);
        EXPECT_TRUE(FireAsFastAsPossible(1, 1).empty());
        EXPECT_EQ(Count(), 0);
    }
    for (const ItemWeaponPtr& weapon : WeaponsOf({WeaponType::Melee})) {
        SCOPED_TRACE(weapon->Id);
        Arm(weapon);
        EXPECT_EQ(FireAsFastAsPossible(3).size(), 3u);
        EXPECT_FALSE(Local->IsReloading);
    }
}

TEST_F(WeaponHandlingTest, AimingZoomsBothCamerasInAFifthOfASecondExceptTheRifleScopeWhichSnapsAndHidesTheArms) {
    const float world = 70, weaponView = 55;
    for (const ItemWeaponPtr& weapon : WeaponsOf({WeaponType::Melee, WeaponType::Pistol, WeaponType::Shotgun,
                                                  WeaponType::Machine, WeaponType::Assault, WeaponType::Rifle})) {
        SCOPED_TRACE(weapon->Id);
        PlayerController& avatar = Arm(weapon);
        render::Camera& main = avatar.View();
        render::Camera& arms = *avatar.WeaponCamera;
        EXPECT_FLOAT_EQ(main.FieldOfView, world);
        EXPECT_FLOAT_EQ(arms.FieldOfView, weaponView);

        ToggleAim();
        if (weapon->Type == WeaponType::Melee) {
            EXPECT_FALSE(avatar.IsAiming);
            World.RunFor(0.3);
            EXPECT_FLOAT_EQ(main.FieldOfView, world);
            EXPECT_FLOAT_EQ(arms.FieldOfView, weaponView);
            continue;
        }
        ASSERT_TRUE(avatar.IsAiming);
        if (weapon->Type == WeaponType::Rifle) {
            EXPECT_NEAR(main.FieldOfView, world / Raw(*weapon, "AR"), 1e-3f);
            EXPECT_FALSE(avatar.CharModel->IsActive());
            ToggleAim();
            EXPECT_FLOAT_EQ(main.FieldOfView, world);
            EXPECT_TRUE(avatar.CharModel->IsActive());
            continue;
        }
        // Halfway after 0.1 s, 20 degrees narrower after 0.2 s.
        World.RunFor(0.1 - kFrame);
        EXPECT_NEAR(main.FieldOfView, world - 10, 1);
        EXPECT_NEAR(arms.FieldOfView, weaponView - 10, 1);
        World.RunFor(0.2);
        EXPECT_FLOAT_EQ(main.FieldOfView, world - 20);
        EXPECT_FLOAT_EQ(arms.FieldOfView, weaponView - 20);
        EXPECT_TRUE(avatar.CharModel->IsActive());
        ToggleAim();
        World.RunFor(0.1 - kFrame);
        EXPECT_NEAR(main.FieldOfView, world - 10, 1);
        World.RunFor(0.2);
        EXPECT_FLOAT_EQ(main.FieldOfView, world);
        EXPECT_FLOAT_EQ(arms.FieldOfView, weaponView);
    }
}

TEST_F(WeaponHandlingTest, TheHudShowsTheScopeWhileTheAvatarAimsItsRifleAndNotWhileItReloads) {
    const ItemWeaponPtr rifle = WeaponsOf({WeaponType::Rifle}).front();
    Arm(rifle);
    RefreshBattleView();
    ASSERT_TRUE(BattleView::Current);
    const BattleViewAvatar& hud = BattleView::Current->Avatar;
    // The right button aims the avatar itself, on desktop.
    ToggleAim();
    RefreshBattleView();
    EXPECT_TRUE(hud.IsAiming);
    EXPECT_FALSE(hud.IsReloading);
    ASSERT_EQ(FireAsFastAsPossible(1).size(), 1u);
    Key(input::Key::R, true);
    World.RunFrames(2);
    Key(input::Key::R, false);
    World.RunFrames();
    RefreshBattleView();
    EXPECT_TRUE(hud.IsReloading);
    World.RunFor(Raw(*rifle, "RT") + 0.1);
    RefreshBattleView();
    EXPECT_FALSE(hud.IsReloading);
    BattleView::Current.reset();
}

TEST_F(WeaponHandlingTest, APhonesDoubleTapAimsUntilTheNextDoubleTapOrTheAimButton) {
    World.Get<LaunchOptions>().IsTouch = true;
    PlayerController& avatar = Arm(WeaponsOf({WeaponType::Assault}).front());
    RefreshBattleView();
    ASSERT_TRUE(BattleView::Current);
    BattleView& view = *BattleView::Current;
    const auto doubleTap = [this] {
        for (int tap = 0; tap < 2; ++tap) {
            World.Get<input::Input>().Feed(input::TouchEvent{3, input::TouchPhase::Began, {400, 300}});
            World.RunFrames();
            World.Get<input::Input>().Feed(input::TouchEvent{3, input::TouchPhase::Ended, {400, 300}});
            World.RunFrames();
            RefreshBattleView();
        }
    };
    doubleTap();
    for (int frame = 0; frame < 10; ++frame) {
        World.RunFrames();
        RefreshBattleView();
    }
    EXPECT_TRUE(avatar.IsAiming);
    EXPECT_TRUE(view.Avatar.IsAiming);
    doubleTap();
    World.RunFrames();
    EXPECT_FALSE(avatar.IsAiming);

    // The aim button's own hold.
    view.IsAiming = true;
    RefreshBattleView();
    World.RunFrames();
    EXPECT_TRUE(avatar.IsAiming);
    view.IsAiming = false;
    RefreshBattleView();
    World.RunFrames();
    EXPECT_FALSE(avatar.IsAiming);
    BattleView::Current.reset();
}

TEST_F(WeaponHandlingTest, RaysSpreadByTheWeaponsAccuracyGrowingWithAutomaticFireExceptShotgunPelletsAndRifles) {
    const auto accuracy = [](const ItemWeapon& weapon) {
        return BattleMechanics::AngleAccuracyGet(weapon.Type, Raw(weapon, "ACC"));
    };
    const auto widest = [](const std::vector<float>& angles) { return std::ranges::max(angles); };
    /// The rays of that many shots, fired one at a time.
    const auto shots = [this](int count) {
        Angles.clear();
        for (int shot = 0; shot < count && Count() > 0; ++shot) FireAsFastAsPossible(1);
        return Angles;
    };
    using testing::Each;
    using testing::Le;
    using testing::Lt;
    constexpr float kStraight = 1e-2f;

    for (const ItemWeaponPtr& weapon : WeaponsOf(
             {WeaponType::Pistol, WeaponType::Shotgun, WeaponType::Machine, WeaponType::Assault, WeaponType::Rifle})) {
        SCOPED_TRACE(weapon->Id);
        Arm(weapon);
        switch (weapon->Type) {
            case WeaponType::Pistol: {
                const std::vector<float> rays = shots(3);
                EXPECT_EQ(rays.size(), 3u);
                EXPECT_THAT(rays, Each(Lt(kStraight)));
                break;
            }
            case WeaponType::Shotgun: {
                // Every pellet of the first shot from rest already spreads over the whole angle.
                const int fired = std::min(2, Count());
                const std::vector<float> pellets = shots(fired);
                EXPECT_EQ(std::ssize(pellets), fired * static_cast<int>(Raw(*weapon, "grainNum", 1)));
                EXPECT_THAT(pellets, Each(Le(accuracy(*weapon) + kStraight)));
                EXPECT_GT(widest(pellets), accuracy(*weapon) * 0.5f);
                break;
            }
            case WeaponType::Machine:
            case WeaponType::Assault: {
                // The first shot from rest goes straight; held for 0.8 s the spread is whole.
                Button(input::MouseButton::Left, true);
                ASSERT_TRUE(RunUntil([this] {
                    Collect();
                    return !Angles.empty();
                }));
                EXPECT_THAT(Angles, Each(Lt(kStraight)));
                Step(static_cast<int>(0.8 / kFrame) + 1);
                EXPECT_FLOAT_EQ(Local->ShootingDispersion(), 1);
                Angles.clear();
                Step(60);
                Button(input::MouseButton::Left, false);
                ASSERT_GE(Angles.size(), 5u);
                EXPECT_THAT(Angles, Each(Le(accuracy(*weapon) + kStraight)));
                EXPECT_GT(widest(Angles), accuracy(*weapon) * 0.5f);
                break;
            }
            case WeaponType::Rifle: {
                // From the hip 0.7 degrees; through the scope exact.
                const std::vector<float> hip = shots(std::min(5, Count()));
                ASSERT_GE(hip.size(), 4u);
                EXPECT_THAT(hip, Each(Le(0.7f + kStraight)));
                EXPECT_GT(widest(hip), 0.1f);
                Arm(weapon);
                ToggleAim();
                const std::vector<float> aimed = shots(3);
                EXPECT_FALSE(aimed.empty());
                EXPECT_THAT(aimed, Each(Lt(kStraight)));
                break;
            }
            default: break;
        }
    }
}

TEST_F(WeaponHandlingTest, AutomaticSpreadGrowsOverMostOfASecondOfFireAndFadesInTwiceThatWhileOtherWeaponsHaveNone) {
    for (const ItemWeaponPtr& weapon : WeaponsOf({WeaponType::Melee, WeaponType::Pistol, WeaponType::Shotgun,
                                                  WeaponType::Machine, WeaponType::Assault, WeaponType::Rifle})) {
        SCOPED_TRACE(weapon->Id);
        Arm(weapon);
        const bool spreads = weapon->Type == WeaponType::Machine || weapon->Type == WeaponType::Assault;
        const int before = Count();
        Button(input::MouseButton::Left, true);
        ASSERT_TRUE(RunUntil([this, before] { return Count() < before; }, 5));
        Step(static_cast<int>(0.4 / kFrame));
        EXPECT_NEAR(Local->ShootingDispersion(), spreads ? 0.5f : 0, 0.05f);
        Step(static_cast<int>(0.6 / kFrame));
        EXPECT_FLOAT_EQ(Local->ShootingDispersion(), spreads ? 1 : 0);
        Button(input::MouseButton::Left, false);
        // It fades once the weapon has stopped firing.
        ASSERT_TRUE(RunUntil([this] { return !Local->IsShooting(); }, 5));
        Step(static_cast<int>(0.8 / kFrame));
        EXPECT_NEAR(Local->ShootingDispersion(), spreads ? 0.5f : 0, 0.05f);
        Step(static_cast<int>(0.9 / kFrame));
        EXPECT_FLOAT_EQ(Local->ShootingDispersion(), 0);
    }
}

TEST_F(WeaponHandlingTest, APhonesPistolSpreadsByItsOwnConstant) {
    World.Get<LaunchOptions>().IsTouch = true;
    for (const ItemWeaponPtr& weapon : WeaponsOf({WeaponType::Pistol})) {
        SCOPED_TRACE(weapon->Id);
        Arm(weapon);
        for (int shot = 0; shot < 6 && Count() > 0; ++shot) {
            // The phone's fire button pulls the trigger.
            Local->Shoot();
            Collect();
            Step(static_cast<int>(0.4 / kFrame));
        }
        ASSERT_GE(Angles.size(), 5u);
        EXPECT_THAT(Angles, testing::Each(testing::Le(Consts::PistolDispersionMobile() + 1e-2f)));
        EXPECT_GT(std::ranges::max(Angles), Consts::PistolDispersionMobile() * 0.3f);
    }
}

TEST_F(WeaponHandlingTest, EveryPelletOfAShotgunShotHitsForItsShareOfTheDamageAndTheShotTakesOneRound) {
    for (const ItemWeaponPtr& weapon : WeaponsOf({WeaponType::Shotgun})) {
        SCOPED_TRACE(weapon->Id);
        Arm(weapon);
        Other->Health = Other->MaxHealth;
        // A metre ahead, every pellet lands on the body.
        Puppet->GetNode().SetPosition({0, 0, 1});
        World.RunFor(0.2);
        auto& body = Puppet->GetNode().Get("model/root_bone_jnt/torso_jnt/body").Require<physics::BoxCollider>();
        Local->Face(body.GetNode().TransformPoint(body.Center));
        World.RunFrames();
        const int pellets = static_cast<int>(Raw(*weapon, "grainNum", 1));
        ASSERT_EQ(FireAsFastAsPossible(1).size(), 1u);
        EXPECT_EQ(Count(), static_cast<int>(Raw(*weapon, "CAP")) - 1);
        EXPECT_EQ(Own->Hits, pellets);
        // A pellet that lands on the head counts half as much again.
        const float share = Raw(*weapon, "DAM") / static_cast<float>(pellets);
        const int heads = Own->Headshots;
        EXPECT_EQ(Other->MaxHealth - Other->Health, (pellets - heads) * static_cast<int>(std::floor(share)) +
                                                        heads * static_cast<int>(std::floor(1.5f * share)));
        Puppet->GetNode().SetPosition({15, 0, 0});
        World.RunFor(0.2);
    }
}

}  // namespace
}  // namespace tarnwick
