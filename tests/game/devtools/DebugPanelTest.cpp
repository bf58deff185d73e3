/*
 * Starts the whole root object against a test host, works the developer panel through its own
 * widgets and checks what they change in the configuration and on the player's account. Every test
 * calls Start first: it creates the host, fills in the launch options, waits for Init and only
 * then sets Panel. Chips are checked twice, first in the local Character and then again after the
 * user has been loaded anew. Some of the state touched is static, so the fixture's destructor puts
 * it back.
 */
#include <thread>

#include "engine/input/Device.h"
#include "engine/widgets/Widgets.h"
#include "game/core/Config.h"
#include "game/core/GameController.h"
#include "game/core/LaunchOptions.h"
#include "game/devtools/DebugController.h"
#include "support/TemporaryFolder.h"
#include "support/TestHost.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

using testing::HasSubstr;

/// The root object started up against a real host, with or without the debug key, and a host with or without its
/// developer endpoints.
struct DebugPanelTest : testing::Test {
    void Start(bool isDebug, bool isDevHost = true) {
        // The host is created here and not with the fixture, because isDevHost differs between
        // tests; it must exist before its address goes into the options below.
        Host.emplace(std::vector<std::string>{}, isDevHost);
        auto& options = World.Get<LaunchOptions>();
        options.DataFolder = Profiles.Path();
        options.Server = Host->Address();
        if (isDebug) options.Overrides["debug"] = "true";
        World.Get<input::Device>().ScreenSize = {1285, 724};
        World.Instantiate(World.Content()->Get<Template>("screens_preview"));
        World.Instantiate(World.Content()->Get<Template>("loading_preview"));
        Root().StartRoutine(Root().Init());
        ASSERT_TRUE(RunUntil([] { return GameController::IsInit; }, 30));
        World.RunFrames(2);
        Panel = Root().DebugController->GetComponent<DebugController>();
    }
    ~DebugPanelTest() override {
        // IsInit is static and outlives the fixture. Left true, it would end the next Start's wait
        // at once, before that test's own root was ready.
        GameController::IsInit = false;
        Config::OverrideMap.reset();
    }

    static GameController& Root() { return GameController::Instance(); }
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 10) {
        return World.RunUntilAnswered(condition, seconds);
    }
    /// The chips that the host keeps for the player.
    size_t ChipsOnTheAccount() {
        // Character is read only after the load is done; sooner, it would still give the local
        // count. A failed wait is an EXPECT, since ASSERT needs a function that returns void.
        const RoutineHandle load = Root().StartRoutine(Root().LoadUser(true));
        EXPECT_TRUE(RunUntil([&load] { return load.IsDone(); }));
        return Root().Character->Chips.size();
    }

    // Members are destroyed in reverse order, so the world goes first, while its host and profile
    // folder still exist.
    TemporaryFolder Profiles;
    std::optional<TestHost> Host;
    TestWorld World{OpenTestContent()};
    Handle<DebugController> Panel;
};

TEST_F(DebugPanelTest, WithoutTheDebugKeyThePanelAndTheFrameTimeStayHidden) {
    Start(false);
    EXPECT_FALSE(Root().DebugController->IsActive());
    EXPECT_FALSE(Root().FpsControl->IsActive());
}

TEST_F(DebugPanelTest, ListsTheMapsAndItsChoiceBecomesTheOverride) {
    Start(true);
    EXPECT_TRUE(Root().DebugController->IsActive());
    EXPECT_TRUE(Root().FpsControl->IsActive());
    widgets::Dropdown& maps = *Panel->Controls.MapDropdown;
    ASSERT_EQ(maps.Options().size(), Root().MapInfos.size());
    EXPECT_EQ(maps.Options().front(), "map_random");
    EXPECT_FALSE(Config::OverrideMap);

    // The index is looked up by name, so the test does not depend on the order of the maps.
    const auto foundry = std::ranges::find(maps.Options(), "foundry");
    ASSERT_NE(foundry, maps.Options().end());
    maps.SetValue(static_cast<int>(foundry - maps.Options().begin()));
    EXPECT_EQ(Config::OverrideMap, "foundry");
    // Entry 0 is stored by its name like any other; choosing it does not clear the override.
    maps.SetValue(0);
    EXPECT_EQ(Config::OverrideMap, "map_random");

    Panel->Controls.FriendlyDamageToggle->SetIsOn(true);
    EXPECT_TRUE(Config::OverrideFriendlyFire);
    EXPECT_THAT(Panel->Controls.ChipsWeapon->Options(),
                testing::ElementsAre("Pistol", "Shotgun", "Assault", "Rifle", "Machine", "Heavy"));
}

TEST_F(DebugPanelTest, AChipCountsAtOnceAndArrivesOnTheAccount) {
    Start(true);
    const size_t before = Root().Character->Chips.size();
    // The indices count from 0: weapon 3 in Pistol, Shotgun, Assault, Rifle is Rifle, and the chip
    // expected below shows quality 2 as Unique and target 1 as FireRate.
    Panel->Controls.ChipsQuality->SetValue(2);
    Panel->Controls.ChipsTarget->SetValue(1);
    Panel->Controls.ChipsWeapon->SetValue(3);
    // A click, with no frame after it that could bring the host's answer.
    Panel->Controls.ChipsAddButton->OnClick();
    EXPECT_EQ(Root().Character->Chips.size(), before + 1);
    EXPECT_EQ(Root().Character->Chips.back(),
              (Chip{.WeaponType = WeaponType::Rifle, .Quality = ChipQuality::Unique, .Target = ChipTarget::FireRate}));
    World.RunFrames();
    EXPECT_THAT(Panel->Controls.ChipsLabel->GetText(), HasSubstr(std::to_string(before + 1)));
    World.RunFor(0.5);
    EXPECT_EQ(ChipsOnTheAccount(), before + 1);
}

TEST_F(DebugPanelTest, AChipThatTheHostRefusesIsTakenOutAndTheRefusalShown) {
    // The second argument gives a host without developer endpoints, which is what makes it refuse
    // the chip.
    Start(true, false);
    const size_t before = Root().Character->Chips.size();
    // The host's answer may come within the click already: a loopback is fast.
    Panel->Controls.ChipsAddButton->OnClick();
    // A count of before + 1 is not checked on the way, since the chip may already be gone again;
    // only the settled count is certain.
    ASSERT_TRUE(RunUntil([&] { return Root().Character->Chips.size() == before; }));
    World.RunFrames(2);
    std::vector<std::string> shown;
    for (Node* line : Root().MessageTextHolder->Children()) {
        shown.push_back(line->GetComponentInChildren<widgets::Text>()->GetText());
    }
    ASSERT_THAT(shown, testing::SizeIs(1));
    EXPECT_FALSE(shown[0].empty());
    EXPECT_EQ(ChipsOnTheAccount(), before);
}

}  // namespace
}  // namespace tarnwick
