#pragma once

#include <functional>
#include <optional>

#include "engine/base/Callback.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "game/backend/PlayerRecords.h"
#include "game/core/Item.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {
namespace widgets {
class Button;
class Graphic;
class Image;
class Rect;
class Text;
}  // namespace widgets
class UpgradeChipController;

/// The one modal dialog, `Screens.Popup`. Each kind resets the layout, fills what it needs, shows the popup and gives
/// back a routine that ends when the popup closes, so that a caller can wait for the player:
///
///     Received<bool> answer;
///     co_await popup.ShowDeleteClan(answer);
///     if (answer && !*answer) deleteClan();   // the back key answers nothing: that is never the left button
///
/// A kind that is a routine fills the popup when it first runs; the others fill it when called. Showing a kind
/// while the popup is open replaces its content and wiring, and every waiter ends at the next close. Confirmations
/// answer false for the left button and true for the right one, before the popup closes.
class PopupScreen : public BaseScreen {
public:
    using SpriteRef = assets::Ref<render::Sprite>;

    /// The picture of the crystal cost of ShowExpandClan.
    static constexpr int kExpandClanCost = 50;
    static constexpr int kAdChecks = 50;
    static constexpr float kAdCheckSeconds = 0.5f;
    static constexpr Vector2 kInnerImageSize{96, 96};

    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> NavTitle{this, "nav title"};
        Control<widgets::Text> Title{this, "title"};
        Control<widgets::Button> BtnBack{this, "back"};
        Control<widgets::Image> Image{this, "area/image holder/Image"};
        Control<widgets::Text> ConfirmText1{this, "area/confirm text 1"};
        Control<widgets::Text> ConfirmText2{this, "area/confirm text 2"};
        Control<widgets::Button> BtnLeft{this, "area/btn left"};
        Control<widgets::Text> BtnLeftLabel{this, "area/btn left/label"};
        Control<widgets::Button> BtnRight{this, "area/btn right"};
        Control<widgets::Text> BtnRightLabel{this, "area/btn right/label"};
        Control<widgets::Button> BtnClose{this, "close"};
        Control<widgets::Image> BtnRightCrystal{this, "area/buttons/btn right/core/crystal"};
        Control<widgets::Image> BtnRightMoney{this, "area/buttons/btn right/core/money"};
        Control<widgets::Text> ImageText{this, "area/Image/text"};
        Control<widgets::Rect> ChestReward{this, "area/chest reward"};
        Control<widgets::Text> ChestRewardText{this, "area/chest reward/text"};
        Control<widgets::Text> ChestRewardCoinText{this, "area/chest reward/coin/text"};
        Control<widgets::Text> ChestRewardCrystallText{this, "area/chest reward/crystall/text"};
        Control<widgets::Image> ImageInner{this, "area/Image/image inner"};
        Control<widgets::Rect> DailyHolder{this, "area/daily holder"};
        Control<widgets::Rect> ChestRewardCoin{this, "area/chest reward/coin"};
        Control<widgets::Rect> ChestRewardCrystall{this, "area/chest reward/crystall"};
        Control<widgets::Button> ImageButton{this, "area/Image"};
        Control<widgets::Button> BtnGold{this, "area/buttons/btn gold"};
        Control<widgets::Text> BtnGoldLabel{this, "area/buttons/btn gold/label"};
        Control<widgets::Text> BottomYellowText{this, "area/bottom yellow text"};
        Control<UpgradeChipController> Chip{this, "area/chip"};
        Control<widgets::Text> ImageTextTop{this, "area/image holder/Image/text top"};
        Control<widgets::Text> ImageTextBottom{this, "area/image holder/Image/text bottom"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The pictures, by exact name.
    std::vector<SpriteRef> Icons;
    /// The daily-quest icons, by part of the name.
    std::vector<SpriteRef> PopupIcons;
    TemplateRef DailyItemPrefab;
    /// The left button's face: for a choice that cancels, and for one that destroys.
    SpriteRef NeutralButton, DestructiveButton;

    /// The screen below stays active and invisible.
    BaseScreen& Show() override;

    /// The layout reset that every kind runs first: the close cross, or else the back arrow and the nav title.
    void SetClose(bool closeButton);
    /// Counts the kinds shown: the one that a caller showed is still there while the count has not moved on.
    unsigned Fills() const { return _fills; }

    // The two general kinds.

    Routine ShowConfirm(std::string btnLeftLabel, std::string btnRightLabel, std::string confirmText,
                        std::string navTitleText, Callback<bool> callback, int moneyCost = 0, int crystalCost = 0,
                        std::string imageText = "", std::optional<std::string> imageName = std::nullopt,
                        SpriteRef innerImageSprite = nullptr, bool imageButtonAsRight = false);
    /// `callback` runs before the popup closes, and may be empty.
    Routine ShowInfo(std::string confirmText, std::string buttonLabel, std::string navTitleText,
                     std::function<void()> callback = nullptr, bool showGreen = true,
                     std::optional<std::string> imageName = std::nullopt, bool setClose = false);

    // Confirmations: routines.

    Routine ShowCreateClan(int cost, Callback<bool> callback);
    /// The left button deletes.
    Routine ShowDeleteClan(Callback<bool> callback);
    Routine ShowExpandClan(Callback<bool> callback);
    /// The left button leaves.
    Routine ShowLeaveClan(Callback<bool> callback);
    /// The left button kicks.
    Routine ShowKickClan(Callback<bool> callback, SpriteRef skin, std::string name);
    /// The left button joins the other clan.
    Routine ShowSwitchClan(Callback<bool> callback);
    Routine ShowAdVideoOnStart(Callback<bool> callback);
    Routine ShowAdVideoOnBattleEnd(AdRewards adType, AdPotentialReward potential, Callback<bool> callback);

    // Information: routines.

    Routine ShowClanFull();
    /// For ClanAccept, ClanKick and ClanDecline.
    Routine ShowClanNotification(UserNotificationType type, std::string clanName);
    Routine ShowChestsAvailable(int count);

    // Kinds with their own layout: filled and shown when called.

    /// `text` is a format for the count; by default that of popup_text_reward_crystall.
    Routine ShowRewardCrystal(int count, std::optional<std::string> text = std::nullopt);
    /// The right button opens the bank on the coin or the crystal tab.
    Routine ShowNotEnoughMoney(bool isCoins);
    /// With a video callback and not `afterAd`, the gold button offers more for a video once one has loaded.
    Routine ShowChestsReward(int count, int gold, int crystalls, std::function<void()> videoRequestedCallback,
                             bool afterAd);
    Routine ShowRewardPopup(Reward reward, std::optional<std::string> text = std::nullopt);
    Routine ShowDailyQuest(std::vector<UserDailyQuest> dailyQuests);
    Routine ShowChipInfo(Chip chip);
    Routine ShowRouletteRewardChestKey(int count);
    Routine ShowChestKeyReceived(int count);
    Routine ShowRouletteRewardCoinsOrCrystals(int count, bool isCoins);
    /// A routine: it waits for the item's preview before it shows.
    Routine ShowRouletteRewardItem(ItemPtr item, int count);
    Routine ShowNoChestKeys();

    /// Throws unless exactly one of Icons has the name.
    SpriteRef Icon(std::string_view name) const;
    /// The one of PopupIcons whose name contains `part`; throws for none or several.
    SpriteRef PopupIcon(std::string_view part) const;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnDisable() override;

private:
    /// The base screen's Show: the screen below is deactivated while the popup is open.
    BaseScreen& ShowOverHidden() { return BaseScreen::Show(); }
    void SetImage(const SpriteRef& sprite);
    void SetInnerImage(const SpriteRef& sprite, std::optional<Vector2> size);
    void SetTitle(std::string_view text);
    void SetRightCosts(int moneyCost, int crystalCost);
    void SetLeftDestructive(bool isDestructive);
    /// The layout of the roulette's and the chest key's kinds.
    void SetItemPicture(const SpriteRef& inner, std::optional<Vector2> size);
    void ShowRewardPanel(bool isShown);
    void OpenBank(bool isCoins);
    Routine chestRewardUpdate();
    /// While set, Show leaves the screen below as it is, in sight.
    bool _keepsBelowVisible = false;
    unsigned _fills = 0;

    /// ShowConfirm's arguments.
    struct Confirmation {
        std::string LeftLabel, RightLabel, Text, NavTitle;
        Callback<bool> Answer;
        int MoneyCost = 0, CrystalCost = 0;
        std::string ImageText;
        std::optional<std::string> ImageName;
        SpriteRef InnerImage;
        bool ImageButtonAsRight = false;
    };
    /// What ShowConfirm does before it waits.
    void FillConfirm(const Confirmation& confirmation);
    /// A confirmation whose left button is the destructive choice, in red.
    Routine confirmDestructive(Confirmation confirmation);
};

/// One row of the daily-quest kind.
class PopupDailyItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> Image{this, "Image"};
        Control<widgets::Text> Text{this, "Text"};
        Control<widgets::Text> RewardText{this, "reward/text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    void Set(const UserDailyQuest& dailyQuest, const PopupScreen& screen);
};

/// The popup of PopupAppearBehavior's panel: fades its backdrop in and lets its parts settle from a little larger.
class PopupAppearBehavior : public Component {
public:
    static constexpr float kSeconds = 0.4f;
    static constexpr float kStartScale = 1.06f;

    Handle<widgets::Graphic> Part1;
    std::vector<Handle<Node>> Part2;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnEnable() override;

private:
    float _part1Alpha = 1;
};

/// An older single-text message screen that no part of the game opens.
class PopupMessageScreen : public BaseScreen {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> Text{this, "Text"};
        Control<widgets::Button> CloseButton{this, "close button"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    using BaseScreen::Show;
    Routine Show(UserNotification notification);

protected:
    void OnBind() override;
};

}  // namespace tarnwick
