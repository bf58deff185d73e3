#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/widgets/Inspection.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/PlayerCamera.h"
#include "game/avatar/WeaponState.h"
#include "game/backend/Utils.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle/GrenadeController.h"
#include "game/battle/ProjectileController.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/LaunchOptions.h"
#include "game/devtools/TestDummyController.h"
#include "game/devtools/TestPlayerController.h"
#include "game/devtools/TestStand1Controller.h"
#include "game/devtools/TestStandRows.h"
#include "game/locale/LocaleManager.h"
#include "support/TemporaryFolder.h"
#include "support/TestHost.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// The weapon test stand's scene on a real host, with a profile folder of the test's own.
struct TestStandTest : testing::Test {
    TestStandTest() {
        auto& options = World.Get<LaunchOptions>();
        options.DataFolder = Profiles.Path();
        options.Server = Host.Address();
        World.Get<input::Device>().ScreenSize = {1285, 724};
    }
    ~TestStandTest() override {
        GameController::IsInit = false;
        ProjectileController::IsOfflineMode = false;
        GrenadeController::OverrideExplodeOnContact = false;
    }

    void Open() {
        World.LoadSceneNow(World.Content()->Get<Scene>("test_stand"));
        Stand = World.FindComponent<TestStand1Controller>();
        ASSERT_TRUE(Stand);
        ASSERT_TRUE(RunUntil([this] { return Stand->IsReady(); }, 30));
        Avatar = Stand->PlayerController;
        ASSERT_TRUE(RunUntil([this] { return Avatar->Model()->Weapon->Id == Stand->WeaponId(); }));
        World.RunFor(0.5);
    }

    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 10) {
        return World.RunUntilAnswered(condition, seconds);
    }

    std::filesystem::path File() const { return Stand->savePath(); }
    TestDummyController& Dummy(size_t index) { return *Stand->DummyControllers.at(index); }
    ItemWeapon& Weapon(std::string_view id) {
        for (const auto& weapon : GameController::Instance().Weapons) {
            if (weapon->Id == id) return *weapon;
        }
        throw Error("No weapon {}", id);
    }

    /// The ids of the search rows shown, in order.
    std::vector<std::string> Found() {
        std::vector<std::string> ids;
        for (Node* row : Stand->Holder->Children()) {
            if (row->IsActive()) ids.push_back(row->Require<TestWeaponItem>().item->Id);
        }
        return ids;
    }
    void Search(const std::string& text) {
        Stand->InputField->SetText(text);
        World.RunFrames(2);
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> codes;
        for (Node* row : Stand->FeatureHolder->Children()) {
            if (row->IsActive()) codes.push_back(row->Require<TestFeatureEditor>().Code);
        }
        return codes;
    }
    widgets::InputField& Field(const std::string& code) {
        return *Stand->FeatureHolder->Get(code).Require<TestFeatureEditor>().InputField;
    }
    /// As a player types: into the focused field, after emptying it.
    void Type(const std::string& code, const std::string& text) {
        widgets::InputField& field = Field(code);
        field.Focus();
        for (size_t i = field.GetText().size(); i > 0; --i)
            World.Drive("key Backspace down"), World.Drive("key Backspace up");
        World.Drive("type " + text);
        World.RunFrames();
    }

    /// As Escape does.
    void FreeCursor() {
        World.Drive("key Escape down");
        World.Drive("key Escape up");
    }
    /// A click on a control, with the cursor free for it.
    void Tap(Node& node) {
        FreeCursor();
        auto& input = World.Get<input::Input>();
        input.Feed(input::MouseMoveEvent{widgets::ReachablePoint(node), Vector2(1)});
        World.RunFrames();
        input.Feed(input::ButtonEvent{input::MouseButton::Left, true});
        World.RunFrames();
        input.Feed(input::ButtonEvent{input::MouseButton::Left, false});
        World.RunFrames();
    }

    /// One shot at a point, after the weapon's delay has passed. As a player does after typing: a first click on the
    /// range leaves the field and takes the cursor, and the second one shoots. The pistol fires once in that time.
    void ShootAt(Vector3 point) {
        World.RunFor(1.2);
        Avatar->Face(point);
        FreeCursor();
        auto& input = World.Get<input::Input>();
        input.Feed(input::MouseMoveEvent{Vector2(World.Get<input::Device>().ScreenSize) / 2.0f, Vector2(1)});
        World.RunFrames();
        for (int click = 0; click < 2; ++click) {
            input.Feed(input::ButtonEvent{input::MouseButton::Left, true});
            World.RunFrames();
            input.Feed(input::ButtonEvent{input::MouseButton::Left, false});
            World.RunFrames();
        }
    }
    /// Each dummy's health now.
    std::vector<int> Healths() {
        std::vector<int> healths;
        healths.reserve(Stand->DummyControllers.size());
        for (size_t i = 0; i < Stand->DummyControllers.size(); ++i) healths.push_back(Dummy(i).Model()->Health);
        return healths;
    }
    /// What a blast of that radius and damage where it stands deals to each dummy.
    std::vector<int> BlastDamages(Vector3 at, float radius, float damage) {
        std::vector<int> damages;
        for (size_t i = 0; i < Stand->DummyControllers.size(); ++i) {
            const float distance = glm::length(Dummy(i).GetNode().Position() - at);
            damages.push_back(BasePlayerController::ExplosionDamage(distance, radius, damage));
        }
        return damages;
    }
    /// The chest of a dummy.
    Vector3 Chest(size_t index) { return Dummy(index).GetNode().Position() + Vector3(0, 1.0f, 0); }

    TemporaryFolder Profiles;
    TestHost Host;
    TestWorld World{OpenTestContent()};
    Handle<TestStand1Controller> Stand;
    Handle<TestPlayerController> Avatar;
};

TEST_F(TestStandTest, StartsWithTheFirstPistolInHandTheFirstGrenadeAndTheDummiesReady) {
    Open();
    EXPECT_EQ(Avatar->Model()->Weapon->Id, "pi_5");
    EXPECT_EQ(Avatar->Grenade->Id, "gr_1_1");
    EXPECT_EQ(Avatar->Model()->ActorId, 1);
    EXPECT_EQ(Avatar->Model()->WeaponState->Rest, TestPlayerController::kEndlessReserve);
    for (size_t i = 0; i < Stand->DummyControllers.size(); ++i) {
        EXPECT_EQ(Dummy(i).Model()->ActorId, static_cast<int>(i) + 2);
        EXPECT_EQ(Dummy(i).Model()->Health, 100);
        EXPECT_EQ(TestStand1Controller::PlayerControllerGet(static_cast<int>(i) + 2).Get(), &Dummy(i));
    }
    EXPECT_THAT(Rows(), ElementsAre("AR", "CAP", "DAM", "RCH", "RT"));
    EXPECT_THAT(Stand->GrenadeText->GetText(), HasSubstr("(gr_1_1)"));
}

TEST_F(TestStandTest, SearchesIdsExactlyAndNamesInAnyCaseFromTwoCharacters) {
    Open();
    Search("s");
    EXPECT_THAT(Found(), IsEmpty());
    Search("sh");
    std::vector<std::string> expected;
    for (const auto& weapon : GameController::Instance().Weapons) {
        std::string name = weapon->NameLocalized();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (weapon->Id.find("sh") != std::string::npos || name.find("sh") != std::string::npos) {
            expected.push_back(weapon->Id);
        }
    }
    EXPECT_THAT(Found(), testing::Contains("sh_1"));
    EXPECT_EQ(Found(), expected);
    Search("GOLD ADM");
    EXPECT_THAT(Found(), ElementsAre("pi_5"));
    // Also in a name of another script.
    LocaleManager::ChangeLocale(LocaleCode::ru);
    Search("ЗОЛОТОЙ АД");
    EXPECT_THAT(Found(), ElementsAre("pi_5"));
    LocaleManager::ChangeLocale(LocaleCode::en);
    // Ids are matched as they are written.
    Search("pi_5");
    EXPECT_THAT(Found(), ElementsAre("pi_5"));
    Search("PI_5");
    EXPECT_THAT(Found(), IsEmpty());

    Search("sh_1");
    ASSERT_THAT(Found(), ElementsAre("sh_1"));
    // Rows of earlier searches wait, switched off, for the next one.
    for (Node* row : Stand->Holder->Children()) {
        if (row->IsActive()) Tap(*row);
    }
    EXPECT_EQ(Stand->WeaponId(), "sh_1");
    EXPECT_THAT(Found(), IsEmpty());
}

TEST_F(TestStandTest, AnEditChangesTheDamageThatTheDummyTakesAndIsKeptInTheFile) {
    Open();
    ShootAt(Chest(0));
    EXPECT_EQ(Dummy(0).Model()->Health, 100 - 36);

    Type("DAM", "50");
    EXPECT_EQ((*Weapon("pi_5").Features)["DAM"], 50);
    ShootAt(Chest(0));
    EXPECT_EQ(Dummy(0).Model()->Health, 100 - 36 - 50);
    EXPECT_TRUE(Dummy(0).NetworkUiController);

    // A text that is not a number changes nothing, and a second weapon's edit joins the first in the file.
    Field("DAM").SetText("fifty");
    EXPECT_EQ((*Weapon("pi_5").Features)["DAM"], 50);
    Stand->ChangeWeapon("av_1");
    Type("CAP", "45");
    const auto saved = ItemSaveData::Load(File());
    EXPECT_EQ(saved.Items.at("pi_5").at("DAM"), 50);
    EXPECT_EQ(saved.Items.at("av_1").at("CAP"), 45);
    EXPECT_THAT(ReadFile(File()), HasSubstr("\n  \"av_1\": {"));
}

TEST_F(TestStandTest, AKillingHitLaysTheDummyDownAndItComesBackWithFullHealth) {
    Open();
    Type("DAM", "150");
    ShootAt(Chest(1));
    TestDummyController& dummy = Dummy(1);
    EXPECT_TRUE(dummy.Model()->IsDead());
    EXPECT_TRUE(dummy.ShowDying);
    // Shots at a dummy that lies dead do not count.
    ShootAt(Chest(1));
    EXPECT_LE(dummy.Model()->Health, 0);

    World.RunFor(2.1 - 1.2);
    EXPECT_FALSE(dummy.ShowDying);
    EXPECT_FALSE(dummy.CharModel->IsActive());
    World.RunFor(1.1);
    EXPECT_FALSE(dummy.Model()->IsDead());
    EXPECT_EQ(dummy.Model()->Health, 100);
    EXPECT_TRUE(dummy.CharModel->IsActive());
}

TEST_F(TestStandTest, TheNamePlateShowsForAWhileAfterAHitAndBrieflyAfterAKill) {
    Open();
    TestNetworkUIController& plate = *Dummy(0).NetworkUiController;
    const auto alpha = [&plate] { return plate.CanvasGroup->Alpha(); };
    EXPECT_EQ(alpha(), 0);
    ShootAt(Chest(0));
    World.RunFrames();
    EXPECT_EQ(alpha(), 1);
    World.RunFor(2.5);
    EXPECT_EQ(alpha(), 1);
    World.RunFor(0.7);
    EXPECT_EQ(alpha(), 0);

    Dummy(0).SendOnCaughtInExplosion(1, Dummy(0).Model()->ActorId, 500, true);
    World.RunFrames();
    EXPECT_EQ(alpha(), 1);
    World.RunFor(0.6);
    EXPECT_EQ(alpha(), 0);
    EXPECT_TRUE(Dummy(0).Model()->IsDead());
}

TEST_F(TestStandTest, AShotgunsDamageFollowsItsPelletsAndRateIsNeverListed) {
    ItemSaveData stored;
    stored.Set("sh_1", "rate", 3);
    stored.Save(Profiles.Path() / "profiles/default" / ItemSaveData::FileName);
    Open();
    ASSERT_EQ(File(), Profiles.Path() / "profiles/default" / ItemSaveData::FileName);

    Stand->ChangeWeapon("sh_1");
    ItemWeapon& shotgun = Weapon("sh_1");
    const float total = (*shotgun.Features)["DAM"];
    EXPECT_THAT(Rows(), testing::Not(testing::Contains("rate")));
    EXPECT_THAT(Rows(), testing::Contains("grainDmg"));
    EXPECT_FALSE(Field("DAM").IsInteractable());

    // Another number's edit keeps the damage; the pellets' damage sets it.
    Type("CAP", "4");
    EXPECT_EQ((*shotgun.Features)["DAM"], total);
    Type("grainDmg", "20");
    EXPECT_EQ((*shotgun.Features)["DAM"], 20.0f * shotgun.BulletCount());
    EXPECT_EQ(Field("DAM").GetText(), TestFeatureEditor::FormatNumber(20.0f * shotgun.BulletCount()));

    // A grenade is shown for editing, and the gun stays in the hand: the shotgun's rule still holds.
    Stand->ChangeWeapon("gr_2_1");
    World.RunFrames();
    EXPECT_EQ(Avatar->Grenade->Id, "gr_2_1");
    EXPECT_EQ(Avatar->Model()->Weapon->Id, "sh_1");
    EXPECT_THAT(Rows(), testing::Contains("ER"));
    Type("ER", "6");
    EXPECT_EQ((*Weapon("gr_2_1").Features)["ER"], 6);
    EXPECT_EQ((*shotgun.Features)["DAM"], 20.0f * shotgun.BulletCount());
}

TEST_F(TestStandTest, TheFileOfAnEarlierRunIsAppliedWhenItsWeaponIsChosen) {
    ItemSaveData stored;
    stored.Set("pi_5", "DAM", 70);
    stored.Set("av_2", "CAP", 12);
    stored.Save(Profiles.Path() / "profiles/default" / ItemSaveData::FileName);
    Open();
    EXPECT_EQ((*Weapon("pi_5").Features)["DAM"], 70);
    EXPECT_EQ(Field("DAM").GetText(), "70");
    ShootAt(Chest(0));
    EXPECT_EQ(Dummy(0).Model()->Health, 30);
    Stand->ChangeWeapon("av_2");
    EXPECT_EQ(Weapon("av_2").CapacityRaw(), 12);
}

TEST_F(TestStandTest, AnOverrideOutOfBoundsIsRefusedWithAMessageAndTheFileKeepsTheRest) {
    // A file of an earlier run, with a pellet count that would stop the stand at the first shot.
    const auto file = Profiles.Path() / "profiles/default" / ItemSaveData::FileName;
    ItemSaveData stored;
    stored.Set("sh_1", "grainNum", 5e7f);
    stored.Set("sh_1", "CAP", 4);
    stored.Set("pi_5", "DAM", 70);
    stored.Save(file);
    const std::string written = ReadFile(file);
    Open();
    // The bounds hold every number of the catalogue.
    for (const auto& weapon : GameController::Instance().Weapons) {
        for (const auto& [code, value] : *weapon->Features) EXPECT_FALSE(ItemSaveData::Refusal(code, value)) << code;
    }
    EXPECT_THAT(Stand->MessageText->GetText(), HasSubstr("grainNum of sh_1"));
    EXPECT_EQ((*Weapon("pi_5").Features)["DAM"], 70);

    ItemWeapon& shotgun = Weapon("sh_1");
    const int pellets = shotgun.BulletCount();
    Stand->ChangeWeapon("sh_1");
    World.RunFrames();
    ASSERT_EQ(shotgun.BulletCount(), pellets);
    EXPECT_EQ(shotgun.CapacityRaw(), 4);
    EXPECT_THAT(Stand->MessageText->GetText(), HasSubstr("grainNum"));
    EXPECT_EQ(ReadFile(file), written);

    // Typed, each number out of bounds is refused and said so, and reaches neither the weapon nor the file; the
    // field shows what the weapon holds again. (The numbers on the way there, as the old one is rubbed out, count.)
    struct Typed {
        const char* Code;
        const char* Text;
        float Refused;
    };
    for (const Typed& typed : {Typed{"grainNum", "60000000", 6e7f}, Typed{"grainNum", "2.5", 2.5f},
                               Typed{"CAP", "-3", -3}, Typed{"ACC", "0", 0}, Typed{"FR", "1000000", 1e6f}}) {
        SCOPED_TRACE(typed.Text);
        Type(typed.Code, typed.Text);
        const float now = (*shotgun.Features)[typed.Code];
        ASSERT_NE(now, typed.Refused);
        EXPECT_FALSE(ItemSaveData::Refusal(typed.Code, now));
        EXPECT_EQ(Field(typed.Code).GetText(), TestFeatureEditor::FormatNumber(now));
        EXPECT_THAT(Stand->MessageText->GetText(), HasSubstr(std::string(typed.Code) + " takes"));
        const ItemSaveData::Features kept = ItemSaveData::Load(file).Items.at("sh_1");
        EXPECT_FALSE(kept.contains(typed.Code) && kept.at(typed.Code) == typed.Refused);
    }
    EXPECT_EQ(ItemSaveData::Load(file).Items.at("sh_1").at("grainNum"), 5e7f);
    Type("grainNum", "12");
    EXPECT_EQ(shotgun.BulletCount(), 12);
    EXPECT_EQ(ItemSaveData::Load(file).Items.at("sh_1").at("grainNum"), 12);
    EXPECT_EQ(ItemSaveData::Load(file).Items.at("pi_5").at("DAM"), 70);
    ShootAt(Chest(0));
    EXPECT_LT(Dummy(0).Model()->Health, 100);
}

TEST_F(TestStandTest, AnUploadedFileReplacesTheTableAndIsWrittenAtOnce) {
    Open();
    Type("DAM", "44");
    // A page puts one character ahead of the file.
    const std::string upload = "\xEF{\"sh_2\": {\"CAP\": 3}}";
    Stand->OnFileLoaded(ToBase64({reinterpret_cast<const std::uint8_t*>(upload.data()), upload.size()}));
    const auto saved = ItemSaveData::Load(File());
    EXPECT_EQ(saved.Items, (ItemSaveData::Table{{"sh_2", {{"CAP", 3}}}}));
    // It counts from the weapon's next choice on.
    Stand->ChangeWeapon("sh_2");
    EXPECT_EQ(Weapon("sh_2").CapacityRaw(), 3);
    EXPECT_THROW(Stand->OnFileLoaded(ToBase64({reinterpret_cast<const std::uint8_t*>("x[1]"), 4})), Error);
    EXPECT_EQ(ItemSaveData::Load(File()).Items, saved.Items);
}

TEST_F(TestStandTest, TheKeysFreeTheMouseAndTellTheSensitivity) {
    Open();
    World.Drive("key F down");
    World.Drive("key F up");
    EXPECT_TRUE(PlayerCamera::DisableMouseGrab);
    World.Drive("key F down");
    World.Drive("key F up");
    EXPECT_FALSE(PlayerCamera::DisableMouseGrab);

    World.Get<input::Input>().Feed(input::KeyEvent{static_cast<input::Key>(48), true});
    World.RunFrames();
    const int percent = Round(GameController::Instance().Settings.Sensitivity * 100);
    EXPECT_THAT(Stand->MessageText->GetText(), HasSubstr(fmt::format("{}%", percent)));
    EXPECT_EQ(Stand->MessageText->GetColor().A, 1);
    World.RunFor(2.6);
    EXPECT_EQ(Stand->MessageText->GetColor().A, 0);
}

TEST_F(TestStandTest, AnUnknownWeaponChangesNothing) {
    Open();
    EXPECT_THROW(Stand->ChangeWeapon("pi_99"), Error);
    EXPECT_EQ(Stand->WeaponId(), "pi_5");
    EXPECT_THAT(Rows(), testing::SizeIs(5));
}

TEST_F(TestStandTest, AnUnreadableFileStopsTheStandByNameAndIsNeverWrittenOver) {
    const auto file = Profiles.Path() / "profiles/default" / ItemSaveData::FileName;
    WriteFileAtomically(file, "{\"pi_5\": {\"DAM\": ");
    World.LoadSceneNow(World.Content()->Get<Scene>("test_stand"));
    World.RunFor(1);
    const std::vector<std::string> errors = World.TakeErrors();
    ASSERT_THAT(errors, testing::SizeIs(1));
    EXPECT_THAT(errors[0], HasSubstr(file.string()));
    const auto stand = World.FindComponent<TestStand1Controller>();
    EXPECT_FALSE(stand->IsReady());
    EXPECT_EQ(ReadFile(file), "{\"pi_5\": {\"DAM\": ");
}

/// What the process logs while it lives.
struct LoggedLines : Tracked {
    LoggedLines() {
        Log::Listen(*this, [this](const LogEntry& entry) { Lines.push_back(entry.Text); });
    }
    std::vector<std::string> Lines;
};

TEST_F(TestStandTest, ARocketsBlastFallsOffWithDistanceAndKillsADummy) {
    Open();
    const LoggedLines logged;
    EXPECT_TRUE(ProjectileController::IsOfflineMode);
    Stand->ChangeWeapon("he_4");
    ASSERT_TRUE(RunUntil([this] { return Avatar->Model()->Weapon->Id == "he_4"; }));
    ItemWeapon& launcher = Weapon("he_4");
    (*launcher.Features)["ER"] = 8;
    (*launcher.Features)["DAM"] = 100;

    // On the ground beside the near dummy, so that no dummy is struck directly: near and middle are within the
    // radius, the far one is past it.
    const Vector3 ground(-1.2f, 0, 9.5f);
    ShootAt(ground);
    Handle<ProjectileController> rocket;
    ASSERT_TRUE(RunUntil([&] {
        rocket = World.FindComponent<ProjectileController>();
        return rocket && rocket->IsExploded();
    }));
    const Vector3 burst = rocket->GetNode().Position();
    EXPECT_LT(glm::length(burst - ground), 1.5f);
    const std::vector<int> damages = BlastDamages(burst, 8, 100);
    ASSERT_GT(damages[0], 50);
    ASSERT_GT(damages[1], 0);
    ASSERT_LT(damages[1], damages[0]);
    EXPECT_EQ(damages[2], 0);
    EXPECT_THAT(Healths(), ElementsAre(100 - damages[0], 100 - damages[1], 100));
    EXPECT_EQ(Avatar->Model()->Health, 100);
    // The stand logs the burst, which struck nobody directly, and what its blast dealt each dummy that it reached.
    EXPECT_THAT(logged.Lines, testing::Contains("collisionPlayerId: "));
    EXPECT_THAT(logged.Lines,
                testing::Contains(testing::StartsWith(fmt::format("{} baseDamage: 100 t: ", damages[0]))));
    EXPECT_THAT(logged.Lines,
                testing::Contains(testing::StartsWith(fmt::format("{} baseDamage: 100 t: ", damages[1]))));

    // After the reload a second one finishes the near dummy.
    World.RunFor(2.5);
    ShootAt(ground);
    ASSERT_TRUE(RunUntil([this] { return Dummy(0).Model()->IsDead(); }));
    EXPECT_TRUE(Dummy(0).ShowDying);
    EXPECT_EQ(Dummy(1).Model()->Health, 100 - 2 * damages[1]);
}

TEST_F(TestStandTest, GThrowsTheGrenadeWhoseBlastFallsOffRepeatsEachSecondOfItsTimeAndKills) {
    Open();
    EXPECT_TRUE(GrenadeController::OverrideExplodeOnContact);
    ItemWeapon& grenade = Weapon("gr_1_1");
    (*grenade.Features)["ER"] = 30;
    (*grenade.Features)["DAM"] = 60;
    (*grenade.Features)["ET"] = 2;

    // Down the lane, between the dummies.
    Avatar->Face(Vector3(0, 0, 10));
    World.Drive("key G down");
    World.Drive("key G up");
    Handle<GrenadeController> thrown;
    ASSERT_TRUE(RunUntil([&] {
        thrown = World.FindComponent<GrenadeController>();
        return thrown && thrown->IsExploded();
    }));
    ASSERT_FALSE(thrown->Player) << "it was meant to land on the ground";
    const std::vector<int> damages = BlastDamages(thrown->GetNode().Position(), 30, 60);
    World.RunFrames(3);
    EXPECT_THAT(Healths(), ElementsAre(100 - damages[0], 100 - damages[1], 100 - damages[2]));
    // The nearest to the blast takes the most, and half of it is enough for a kill in two.
    const size_t nearest = std::ranges::max_element(damages) - damages.begin();
    ASSERT_GE(damages[nearest], 50);
    for (const int each : damages) EXPECT_GT(each, 0);

    World.RunFor(1);
    EXPECT_TRUE(Dummy(nearest).Model()->IsDead());
    for (size_t i = 0; i < damages.size(); ++i) {
        if (2 * damages[i] < 100) EXPECT_EQ(Dummy(i).Model()->Health, 100 - 2 * damages[i]) << i;
    }
    // Two seconds of blast, and no third.
    const std::vector<int> after = Healths();
    World.RunFor(1.5);
    for (size_t i = 0; i < damages.size(); ++i) {
        if (i != nearest) EXPECT_EQ(Dummy(i).Model()->Health, after[i]) << i;
    }
    EXPECT_EQ(Avatar->Model()->Health, 100);
}

TEST_F(TestStandTest, AGrenadeThatStrikesADummyGoesOffAtOnceAndHitsItWithItsWholeDamageAndNoBlastBesides) {
    Open();
    ItemWeapon& grenade = Weapon("gr_1_1");
    (*grenade.Features)["DAM"] = 60;
    (*grenade.Features)["FD"] = 10;
    // At the near dummy's chest, from right in front of it; the hand is a little to the right of the eye.
    Avatar->Teleport(Dummy(0).GetNode().Position() + Vector3(0, 0, -2.5f));
    World.RunFrames(2);
    Avatar->Face(Chest(0) - Vector3(0.37f, 0, 0));
    World.Drive("key G down");
    World.Drive("key G up");
    Handle<GrenadeController> thrown;
    ASSERT_TRUE(RunUntil(
        [&] {
            thrown = World.FindComponent<GrenadeController>();
            return thrown && thrown->IsExploded();
        },
        3));
    EXPECT_EQ(thrown->Player.Get(), &Dummy(0));
    World.RunFrames(3);
    // Half as much again on the head.
    EXPECT_THAT(Healths(), ElementsAre(100 - (thrown->IsHeadshot ? 90 : 60), 100, 100));
}

}  // namespace
}  // namespace tarnwick
