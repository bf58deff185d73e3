#pragma once

#include <vector>

#include "engine/render/Texture.h"
#include "game/backend/PlayerRecords.h"
#include "game/ui/Controls.h"

namespace tarnwick {
namespace widgets {
class Button;
class Image;
class Rect;
class Text;
}  // namespace widgets
class DailyQuestsScreen;

/// One daily quest on the quests screen: a row of the list, or one of the two cards of a swap.
class DailyQuestItem : public ControlsMonoBehavior {
public:
    using SpriteRef = assets::Ref<render::Sprite>;

    enum class ItemMode { Normal, ChangeLeft, ChangeRight };

    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> Image{this, "Image"};
        Control<widgets::Button> Button{this, "button"};
        Control<widgets::Text> ButtonLabel{this, "button/label"};
        Control<widgets::Text> Title{this, "title"};
        Control<widgets::Text> ProgressText{this, "progress text"};
        Control<widgets::Image> Reward{this, "reward"};
        Control<widgets::Text> RewardCoinsText{this, "reward/coins/Text"};
        Control<widgets::Text> RewardExpText{this, "reward/exp/Text"};
        Control<widgets::Text> RewardLootText{this, "reward/loot/Text"};
        Control<widgets::Rect> Completed{this, "completed"};
        Control<widgets::Text> CompletedText{this, "completed/text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// A list row's swap button, the confirm button of the proposed quest, the leave button of the replaced one.
    std::vector<SpriteRef> ButtonBGSprites;
    UserDailyQuest Data;

    void Set(const UserDailyQuest& quest, DailyQuestsScreen& screen);
    ItemMode Mode() const { return mode; }
    void SetMode(ItemMode m);

    /// The quest's task, with its target in the highlight colour.
    static std::string TitleText(const UserDailyQuest& quest);

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;

private:
    void SetButtonSprite(size_t index);

    Handle<DailyQuestsScreen> screen;
    ItemMode mode = ItemMode::Normal;
};

}  // namespace tarnwick
