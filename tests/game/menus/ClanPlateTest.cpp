/*
 * Sets up a battle by hand with two player records, a local avatar for one and a network puppet
 * for the other, and then reads the name plate hung for the puppet. The test and the battle share
 * the records through shared pointers, so a test writes to a record, lets the world run some
 * frames and looks at the plate's widgets. The battle instance, its seams and the init flag are
 * static, which is why they are set before each test and put back after it.
 */
#include <gmock/gmock.h>

#include "engine/base/Text.h"
#include "engine/input/Device.h"
#include "engine/physics/Arena.h"
#include "engine/widgets/TextLayout.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/CameraSettings.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/PlayerController.h"
#include "game/avatar/PlayerState.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle/NetworkUIController.h"
#include "game/core/GameController.h"
#include "game/ui/ScreenManager.h"
#include "support/PaintedWorld.h"

namespace tarnwick {
namespace {

/// Another player stands in front of the local one, and the battle hangs his name plate.
class ClanPlateTest : public testing::Test {
protected:
    void SetUp() override {
        World.Drive("screens");
        GameController::IsInit = true;
        for (const ItemCamera camera : {ItemCamera::Melee, ItemCamera::Pistol, ItemCamera::Gun}) {
            CameraSettings::Dictionary[camera] = {.FOV = 55, .FOVWorld = 70};
        }
        Map.Build(World);
        Node& holder = World.CreateNode("battle");
        holder.SetActive(false);
        Battle = &holder.AddComponent<BattleController>();
        BattleController::Instance = *Battle;
        Battle->NetworkUITemplate = World.Content()->Get<Template>("name_plate");
        // Checks the real battle screen although the plates are then hung on a separate canvas:
        // without this line a screen that lost its plates node would go unnoticed here.
        ASSERT_TRUE(Manager().Screens.Battle->GetNode().Find("plates")) << "the battle screen has a place for them";
        // A canvas of its own, without the rest of the battle screen.
        Battle->NetworkUIHolder =
            World.Make(R"(<node name="plates canvas"><Canvas/><node name="plates"><Rect/></node></node>)")
                .Find("plates");

        // The battle gets the same pointer that the test keeps, so a later write to Other is seen
        // without registering it again. Both records are in team 1, which makes the plate that of
        // a teammate.
        for (const auto& [record, actor] : {std::pair{Own, 1}, std::pair{Other, 2}}) {
            record->ActorId = actor;
            record->TeamId = 1;
            record->MaxHealth = record->Health = 100;
            record->UserName = actor == 1 ? "Me" : "Wolfgang";
            Battle->PlayerModels[actor] = record;
        }
        Battle->PlayerModel = Own;
        Node& local = World.Instantiate(World.Content()->Get<Template>("Male player"));
        BattleController::Seams.InitLocalAvatar(local, Own);
        // The puppet stands six units along z and is turned by half a circle.
        Node& puppet = World.Instantiate(World.Content()->Get<Template>("Male"), Vector3(0, 0, 6), Euler(0, 180, 0));
        Puppet = &puppet.Require<NetworkPlayerController>();
        // The 2 has to match the actor number under which Other was stored above, since it is what
        // ties the puppet to that record.
        static_cast<void>(BattleController::Seams.InitPuppet(puppet, 2));
        puppet.Require<PlayerState>().Active = true;
        // The battle screen, which is not shown here, hears nothing of the state.
        BattleController::Seams.UpdateState = nullptr;
        // Comes last, when both records and both avatars are in place.
        Battle->SetState(PlayerNetworkState::Entered);
    }
    void TearDown() override {
        BattleController::Seams = _seams;
        BattleController::Instance = nullptr;
        GameController::IsInit = false;
    }

    static ScreenManager& Manager() { return *GameController::Instance().ScreenManager; }
    // Null until the first plate has been hung, so a test asserts the result before using it. With
    // one puppet in the world the first child is the plate in question.
    NetworkUIController* Plate() const {
        const auto& children = Battle->NetworkUIHolder->Children();
        return children.empty() ? nullptr : children.front()->FindComponent<NetworkUIController>();
    }
    static std::u32string Drawn(const widgets::Text& text) {
        std::u32string drawn;
        for (const auto& letter : text.Block().Letters) drawn += letter.Code;
        return drawn;
    }

    /// Drawn, so that TARNWICK_SHOTS=folder can show the plate as a player sees it.
    PaintedWorld World{{1280, 720}, OpenTestContent()};
    physics::Arena Map;
    BattleController* Battle = nullptr;
    NetworkPlayerController* Puppet = nullptr;
    BattlePlayerModelPtr Own = std::make_shared<BattlePlayerModel>();
    BattlePlayerModelPtr Other = std::make_shared<BattlePlayerModel>();

private:
    // Copied when the fixture is constructed, before SetUp clears UpdateState, so TearDown
    // restores the seams as they were.
    BattleSeams _seams = BattleController::Seams;
};

TEST_F(ClanPlateTest, ShowsTheClansNameAsWrittenAndItsIcon) {
    Other->ClanName = "<color=red>{0}";
    Other->ClanIconIndex = 3;
    World.RunFor(0.3);
    NetworkUIController* plate = Plate();
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->PlayerController.Get(), Puppet);
    EXPECT_TRUE(plate->Clan->IsActive());
    // Compared by the letters laid out: a tag or slot read as markup would be missing from them.
    EXPECT_EQ(Drawn(*plate->ClanName), DecodeUtf8("<color=red>{0}"));
    EXPECT_EQ(plate->ClanIcon->GetSprite(), GameController::Instance().ClanIcons.at(3));
    EXPECT_EQ(plate->NameText->GetText(), "Wolfgang");
    EXPECT_EQ(plate->CanvasGroup->Alpha(), 1) << "a teammate in sight";
    if (const char* folder = std::getenv("TARNWICK_SHOTS")) {
        World.Screenshot().WritePng(std::filesystem::path(folder) / "clan_plate.png");
    }

    // Without a clan the plate has no clan group; an icon from outside the list shows none.
    Other->ClanName.reset();
    // The plate is not fetched again: the one already hanging has to follow the record within
    // these two frames.
    World.RunFrames(2);
    EXPECT_FALSE(plate->Clan->IsActive());
    Other->ClanName = "Far";
    // Index 40 lies beyond the list, so the group stays for the name while the icon has no sprite.
    // The clan screen treats such an index differently and clamps it.
    Other->ClanIconIndex = 40;
    World.RunFrames(2);
    EXPECT_TRUE(plate->Clan->IsActive());
    EXPECT_FALSE(plate->ClanIcon->GetSprite());
}

}  // namespace
}  // namespace tarnwick
