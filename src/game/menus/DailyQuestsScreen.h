#pragma once

#include <chrono>
#include <string>

#include "engine/scene/Template.h"
#include "game/backend/PlayerRecords.h"
#include "game/backend/Utils.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {
namespace widgets {
class Button;
class Image;
class Rect;
class Text;
}  // namespace widgets
class DailyQuestItem;

/// The daily quests, `Screens.DailyQuests`: the player's three quests with their progress and coin reward, and the
/// time left of the set. A quest that is not finished can be swapped for a spare one: the change view shows it beside
/// the proposed quest, and the swap goes to the backend, after which the player is reloaded.
class DailyQuestsScreen : public BaseScreen {
public:
    static constexpr int kQuestRows = 3;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> CloseButton{this, "close button"};
        Control<widgets::Text> Title{this, "title"};
        Control<widgets::Rect> Time{this, "time"};
        Control<widgets::Text> TimeLabel{this, "time/label"};
        Control<widgets::Text> TimeTime{this, "time/time"};
        Control<widgets::Rect> ItemHolder{this, "item holder"};
        Control<widgets::Rect> ItemChangeHolder{this, "item change holder"};
        Control<widgets::Text> RightText1{this, "right/text1"};
        Control<widgets::Text> RightText2{this, "right/text2"};
        Control<widgets::Text> RightText3{this, "right/text3"};
        Control<widgets::Text> RightText4{this, "right/text4"};
        Control<widgets::Image> Arrows{this, "arrows"};
        Control<widgets::Button> BackButton{this, "back button"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The template of one row or card, a DailyQuestItem.
    TemplateRef ItemPrefab;
    /// The end of the current set, in universal time.
    DateTime endDate{};
    /// A swap is with the backend.
    bool IsBusy = false;

    BaseScreen& Show() override;
    void UpdateState();
    void SetChangeMode(bool v);
    bool IsChangeMode() const { return _isChangeMode; }
    void OnItemButtonClicked(DailyQuestItem& item);
    Routine changeTask(UserDailyQuest quest);

    /// "hh:mm:ss" of the hours, minutes and seconds of `left`; the days are not shown, and a time past reads negative.
    static std::string Countdown(std::chrono::milliseconds left);

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    DailyQuestItem& CreateItem(Node& holder);

    bool _isChangeMode = false;
};

}  // namespace tarnwick
