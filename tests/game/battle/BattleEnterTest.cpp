#include <gmock/gmock.h>

#include "engine/room/NetworkView.h"
#include "game/battle/BattleController.h"
#include "game/ui/ScreensTest.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;

/// The battle screen of the test's own under the root object's popup, and a battle object that is switched off, so
/// that its entering routine never runs.
class BattleEnterTest : public ScreensTest {
protected:
    BattleEnterTest() {
        Node& holder = World.CreateNode("battle");
        holder.SetActive(false);
        Battle = holder.AddComponent<BattleController>();
        Battle->_networkView = holder.AddComponent<net::NetworkView>();
        AddScreen("Battle").Show();
        World.RunFrames();
    }

    Handle<BattleController> Battle;
};

TEST_F(BattleEnterTest, EnteringClosesAnOpenPopupAndNothingBeneathIt) {
    Battle->EnterBattle();
    EXPECT_THAT(OpenNames(), ElementsAre("Battle"));

    Run(Popup->ShowClanFull());
    ASSERT_THAT(OpenNames(), ElementsAre("Battle", "Popup"));
    Battle->EnterBattle();
    EXPECT_THAT(OpenNames(), ElementsAre("Battle"));
    EXPECT_FALSE(Popup->IsShown);
    static_cast<void>(World.TakeErrors());
}

}  // namespace
}  // namespace tarnwick
