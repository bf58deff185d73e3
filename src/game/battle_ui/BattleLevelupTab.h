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
class ScrollView;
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
    /// The weapon's name under its large picture, which follows when it has loaded.
    void Init(const ItemWeapon& weapon);

private:
    Routine loadImage(std::string itemAsset);
};

/// A mode that a new level opens: its picture, name and description. The level-up tab keeps its section hidden
/// and makes none.
class BattleLevelupModeItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> Image{this, "Image"};
        Control<widgets::Text> Title{this, "title"};
        Control<widgets::Text> Desc{this, "desc"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }
};

/// The congratulation on a new level, over the end tab, which stays the current tab beneath it.
class BattleLevelupTab : public BaseScreenTab<BattleScreen> {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> Title{this, "panel/title"};
        Control<widgets::Text> Title2{this, "panel/title2"};
        Control<widgets::Text> ModeLabel{this, "panel/mode/label"};
        Control<widgets::ScrollView> ModeScroll{this, "panel/mode scroll"};
        Control<widgets::Text> RewardsLabel{this, "panel/reward/label"};
        Control<widgets::ScrollView> RewardScroll{this, "panel/reward scroll"};
        Control<widgets::Text> ItemsLabel{this, "panel/items/label"};
        Control<widgets::ScrollView> ItemsScroll{this, "panel/items scroll"};
        Control<widgets::Button> OkButton{this, "panel/okbutton"};
        /// Keeps the text it is authored with.
        Control<widgets::Text> OkButtonLabel{this, "panel/okbutton/Text"};
        Control<Node> ModeHolder{this, "panel/mode scroll/Viewport/Content"};
        Control<Node> RewardHolder{this, "panel/reward scroll/Viewport/Content"};
        Control<Node> ItemsHolder{this, "panel/items scroll/Viewport/Content"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// Holds one "coin" and one "crystall".
    std::vector<assets::Ref<render::Sprite>> Sprites;
    TemplateRef LevelupItemPrefab, LevelupArsenalItemPrefab;
    /// A mode line (BattleLevelupModeItem); the tab makes none.
    TemplateRef ModeItemPrefab;

    bool CloseCurrentOnShow() const override { return false; }
    using BaseScreenTab::Show;
    void Show(int level, int moneyChange, int crystalsChange);

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
};

}  // namespace tarnwick
