#pragma once

#include "game/ui/BaseScreen.h"

namespace tarnwick {

class BattleScreen;
class BattleExitControl;
namespace widgets {
class Button;
class Text;
}  // namespace widgets

/// Shown when the local avatar dies: a banner with the killer's name for 3 s, then the killer's card with the
/// respawn countdown, a leave button and a respawn button that wakes 5 s later.
class BattleDeathScreenTab : public BaseScreenTab<BattleScreen> {
public:
    static constexpr float kBannerSeconds = 3, kRespawnLockSeconds = 5;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> LeaveButton{this, "Canvas/leave button"};
        Control<widgets::Text> LeaveButtonLabel{this, "Canvas/leave button/label"};
        Control<widgets::Button> BattleButton{this, "Canvas/battle button"};
        Control<widgets::Text> BattleButtonLabel{this, "Canvas/battle button/label"};
        Control<widgets::Text> RespawnLabel{this, "Canvas/respawn/label"};
        Control<widgets::Text> RespawnText{this, "Canvas/respawn/text"};
        Control<BattleExitControl> ExitControl{this, "exit"};
        Control<widgets::Text> Header1{this, "Canvas/header1"};
        Control<widgets::Text> Header2{this, "Canvas/header2"};
        Control<Node> Main{this, "Canvas/main"};
        Control<widgets::Text> KillerText{this, "Canvas/killer text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// Starts the banner and the card on the root object.
    void ShowKiller(std::string userName);
    /// Back to the first arrangement when the battle is left.
    void OnExitBattle();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    Routine showKiller(std::string userName);
};

}  // namespace tarnwick
