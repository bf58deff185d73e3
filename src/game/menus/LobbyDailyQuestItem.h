#pragma once

#include "game/backend/PlayerRecords.h"
#include "game/ui/Controls.h"

namespace tarnwick {
namespace widgets {
class Button;
class Image;
class Text;
}  // namespace widgets

/// One daily quest beside the lobby's menu: its icon, and its progress or a tick. A press opens the quests.
class LobbyDailyQuestItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> Button{this};
        Control<widgets::Image> Image{this, "Image"};
        Control<widgets::Image> Tick{this, "tick"};
        Control<widgets::Text> Text{this, "Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// min(100, Count * 100 / TargetCount), truncated; 0 for a target of 0.
    static int Percent(const UserDailyQuest& quest);

    void Set(const UserDailyQuest& quest);

protected:
    void OnCreate() override;
};

}  // namespace tarnwick
