#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class BattleScreen;
class ItemWeapon;
namespace widgets {
class Button;
class Image;
class Text;
}  // namespace widgets

/// One line of the level-up's rewards: a currency with its amount, or a weapon that the level makes available.
class BattleLevelupRewardItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> Image{this, "Image"};
        Control<widgets::Text> ValueText{this, "holder/value"};
        Control<widgets::Text> LabelText{this, "holder/label"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    void Init(const assets::Ref<render::Sprite>& sprite, const std::string& label, int count);
    void Init(const ItemWeapon& weapon);
};

/// The congratulation on a new level, over the end tab, which stays the current tab beneath it.
class BattleLevelupTab : public BaseScreenTab<BattleScreen> {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> Title{this, "panel/title"};
        Control<widgets::Text> Title2{this, "panel/title2"};
        Control<widgets::Text> RewardsLabel{this, "panel/reward/label"};
        Control<widgets::Text> ItemsLabel{this, "panel/items/label"};
        Control<Node> ItemsScroll{this, "panel/items"};
        Control<widgets::Button> OkButton{this, "panel/okbutton"};
        Control<Node> RewardHolder{this, "panel/reward/Content"};
        Control<Node> ItemsHolder{this, "panel/items/Content"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// Holds one "coin" and one "crystall".
    std::vector<assets::Ref<render::Sprite>> Sprites;
    TemplateRef LevelupItemPrefab, LevelupArsenalItemPrefab;

    bool CloseCurrentOnShow() const override { return false; }
    using BaseScreenTab::Show;
    void Show(int level, int moneyChange, int crystalsChange);

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
};

}  // namespace tarnwick
