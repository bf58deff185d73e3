/*
 * Builds the popup's specific kinds on top of the shared layout reset and setters. The
 * confirmations and plain notices are routines that hand their texts to the general kinds, and
 * those with a destructive choice go through one helper that recolours the left button. The
 * remaining kinds lay out the controls themselves, and most of them do so during the call and
 * return only the wait for the close. A chest reward also starts a polling routine, which enables
 * its gold button once an ad video has loaded.
 */
#include "engine/base/ScopeGuard.h"
#include "engine/widgets/Widgets.h"
#include "game/core/AssetManager.h"
#include "game/core/GameController.h"
#include "game/core/MyExtensions.h"
#include "game/locale/Locale.h"
#include "game/menus/BankScreen.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/UpgradeChipController.h"

namespace tarnwick {
namespace {

/// As a colour's six hexadecimal digits, upper case.
std::string Hex(const Color& color) {
    // Clamping keeps each channel within 0 to 255 and so within two digits; a value above 1 would
    // otherwise print a third and break the tag. Rounding is to the nearest: the channels 1, 0.8
    // and 0 become 255, 204 and 0, giving FFCC00. Opacity is left out.
    const auto channel = [](float value) { return static_cast<int>(std::lround(Clamp01(value) * 255)); };
    return fmt::format("{:02X}{:02X}{:02X}", channel(color.R), channel(color.G), channel(color.B));
}

}  // namespace

// Confirmations.

Routine PopupScreen::confirmDestructive(Confirmation confirmation) {
    FillConfirm(confirmation);
    // Has to come after FillConfirm, whose SetClose puts the neutral face back. Nothing suspends
    // between the two calls, so the recolouring happens in the same step as the showing.
    SetLeftDestructive(true);
    co_await WaitUntilClosed();
}

// The word for "create" is only the starting label: a cost of 100 replaces it with the number 100
// and disables the button for a player with less money. With a cost of 0 the word stays.
Routine PopupScreen::ShowCreateClan(int cost, Callback<bool> callback) {
    co_await ShowConfirm(Locale::close(), Locale::create(), Locale::clan_create_confirm(cost), Locale::create_clan(),
                         callback, cost, 0, "", "icons-popup-add-clan");
}

// The destructive action sits on the left, so the callback receives false for deleting and true
// for keeping the clan. A caller must not read true as consent here.
Routine PopupScreen::ShowDeleteClan(Callback<bool> callback) {
    co_await confirmDestructive({.LeftLabel = Locale::delete_(),
                                 .RightLabel = Locale::close(),
                                 .Text = Locale::clan_delete_confirm(),
                                 .NavTitle = Locale::edit_clan(),
                                 .Answer = callback,
                                 .ImageName = "icons-popup-delete-clan"});
}

Routine PopupScreen::ShowExpandClan(Callback<bool> callback) {
    // The right label is passed empty because SetRightCosts writes the crystal cost, 50, into it.
    // The "+5" is laid over the picture.
    co_await ShowConfirm(Locale::close(), "", Locale::clan_expand_confirm(), Locale::my_clan(), callback, 0,
                         kExpandClanCost, "+5", "icons-popup-more-users");
}

// False means leave and true means stay, as for the other confirmations with a destructive left
// button.
Routine PopupScreen::ShowLeaveClan(Callback<bool> callback) {
    co_await confirmDestructive({.LeftLabel = Locale::leave(),
                                 .RightLabel = Locale::close(),
                                 .Text = Locale::clan_leave_confirm(),
                                 .NavTitle = Locale::my_clan(),
                                 .Answer = callback,
                                 .ImageName = "icons-popup-leave-clan"});
}

// The member's skin is drawn over the picture at kInnerImageSize. A null skin just leaves the
// inner image hidden, since the named picture is there in any case.
Routine PopupScreen::ShowKickClan(Callback<bool> callback, SpriteRef skin, std::string name) {
    co_await confirmDestructive({.LeftLabel = Locale::kick(),
                                 .RightLabel = Locale::close(),
                                 .Text = Locale::clan_kick_confirm(name),
                                 .NavTitle = Locale::my_clan(),
                                 .Answer = callback,
                                 .ImageName = "icons-popup-delete-user",
                                 .InnerImage = skin});
}

/// Joining the other clan leaves this one.
Routine PopupScreen::ShowSwitchClan(Callback<bool> callback) {
    // Accepting the invitation is the left button and therefore answers false; true keeps the
    // player in the present clan.
    co_await confirmDestructive({.LeftLabel = Locale::join(),
                                 .RightLabel = Locale::close(),
                                 .Text = Locale::clan_switch_confirm(),
                                 .NavTitle = Locale::invites(),
                                 .Answer = callback,
                                 .ImageName = "icons-popup-change-clan"});
}

Routine PopupScreen::ShowAdVideoOnStart(Callback<bool> callback) {
    // The empty nav title hides the back arrow as well, and the last argument lets a click on the
    // picture answer true like the right button.
    co_await ShowConfirm(Locale::close(), Locale::watch(), Locale::welcome_back_ad_popup(), "", callback, 0, 0, "",
                         "icons-popup-free-money", nullptr, true);
}

Routine PopupScreen::ShowAdVideoOnBattleEnd(AdRewards adType, AdPotentialReward potential, Callback<bool> callback) {
    // The host sends a whole percentage as a float share; 0.53 times 100 falls just short of 53 in a float.
    const double share = static_cast<double>(potential.Ratio) * 100;
    // The cast cuts towards zero, so the nudge has to point away from it. A share of 0.53 arrives
    // as about 52.999997, becomes 53.000997 and is cut to 53; for -0.53 the subtraction gives -53
    // in the same way. A real fraction is still dropped: 53.5 gives 53.
    const int percent = static_cast<int>(share + (share < 0 ? -1e-3 : 1e-3));
    const std::string text =
        adType == AdRewards::R3 ? Locale::levelup_ad_popup_text(percent) : Locale::after_battle_ad_popup_text(percent);
    {
        // The battle's end, or the lobby once the player has gone there, stays in sight beneath the offer: the battle
        // scene's camera may be gone by now, and without the screen there would be nothing behind the panel.
        const auto overVisible = HoldFlag(_keepsBelowVisible);
        FillConfirm({.LeftLabel = Locale::no(),
                     .RightLabel = Locale::watch(),
                     .Text = text,
                     .Answer = callback,
                     .ImageName = "icons-popup-free-money",
                     .ImageButtonAsRight = true});
    }
    // The wait stands outside the block on purpose. Only the Show inside FillConfirm needs the
    // flag, and holding it through the wait would also apply it to another kind shown over this
    // one in the meantime.
    co_await WaitUntilClosed();
}

// Information.

Routine PopupScreen::ShowClanFull() {
    co_await ShowInfo(Locale::clan_is_full(), Locale::close(), Locale::invites(), nullptr, true,
                      "icons-popup-full-clan", false);
}

// Types other than the three clan ones throw before ShowInfo is reached, so the popup is not
// touched. The notice uses the cross instead of the back arrow, which is why it passes no nav
// title.
Routine PopupScreen::ShowClanNotification(UserNotificationType type, std::string clanName) {
    std::string text, picture;
    switch (type) {
        case UserNotificationType::ClanAccept:
            text = Locale::you_were_accepted_in_clan_0(clanName);
            picture = "icons-popup_clan_add-user-yes";
            break;
        case UserNotificationType::ClanKick:
            text = Locale::you_were_kicked_out_of_clan_0(clanName);
            picture = "icons-popup_clan_out-user";
            break;
        case UserNotificationType::ClanDecline:
            text = Locale::clan_0_declined_you_join_request(clanName);
            picture = "icons-popup_clan_add-user-no";
            break;
        default: throw Error("A clan notification cannot be of the type {}", EnumName(type));
    }
    co_await ShowInfo(text, Locale::close(), "", nullptr, true, picture, true);
}

Routine PopupScreen::ShowChestsAvailable(int count) {
    co_await ShowInfo(Locale::clan_chests_available_0(count), Locale::close(), "", nullptr, true,
                      "icons-popup_new-chest", true);
}

// Kinds with their own layout.

void PopupScreen::ShowRewardPanel(bool isShown) {
    Controls.ConfirmText1.SetActive(!isShown);
    Controls.ChestReward.SetActive(isShown);
}

// Puts the item over a common background. The text on the picture is hidden because these kinds
// use the captions or the main text instead. A null inner sprite leaves the inner image hidden, as
// SetClose left it.
void PopupScreen::SetItemPicture(const SpriteRef& inner, std::optional<Vector2> size) {
    SetImage(Icon("item_bgr"));
    Controls.ImageText.SetActive(false);
    if (inner) SetInnerImage(inner, std::move(size));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a routine keeps its parameters in its frame
Routine PopupScreen::ShowRewardCrystal(int count, std::optional<std::string> text) {
    // This body has no co_await, so it runs in full during the call and only the returned wait is
    // a routine. A failed lookup here therefore throws straight to the caller, before the layout
    // is reset.
    const SpriteRef picture = Icon("icon-crystal-big");
    SetClose(true);
    SetAsShown();
    SetTitle(Locale::popup_title_reward());
    SetImage(picture);
    Controls.ImageText->SetText("");
    // The text is a format, not a finished sentence: given "You got {0}" and a count of 30, it
    // reads "You got 30".
    Controls.ConfirmText1->SetText(Format(text.value_or(Locale::popup_text_reward_crystall()), count));
    Controls.BtnLeft.SetActive(false);
    Controls.BtnRightLabel->SetText(Locale::popup_btn_claim());
    Controls.BtnRight->OnClick.Set(*this, [this] { Close(); });
    ShowOverHidden();
    return WaitUntilClosed();
}

Routine PopupScreen::ShowNotEnoughMoney(bool isCoins) {
    const SpriteRef picture = Icon(isCoins ? "icon-need-coins-big" : "icon-need-crystals-big");
    SetClose(true);
    SetAsShown();
    SetTitle(Locale::popup_title_no_money());
    SetImage(picture);
    Controls.ImageText->SetText("");
    Controls.ConfirmText1->SetText(Locale::popup_text_no_money());
    Controls.BtnLeftLabel->SetText(Locale::close());
    Controls.BtnLeft->OnClick.Set(*this, [this] { Close(); });
    Controls.BtnRightLabel->SetText(Locale::popup_btn_finance());
    // The popup closes before the bank opens, so the bank does not come up while the popup is
    // still the open screen. The flag is captured by value, because the click comes long after
    // this call has returned.
    Controls.BtnRight->OnClick.Set(*this, [this, isCoins] {
        Close();
        OpenBank(isCoins);
    });
    ShowOverHidden();
    return WaitUntilClosed();
}

// Does nothing when no bank screen is set. A screen of another class has no tab to choose, so it
// is opened plainly and the flag is ignored.
void PopupScreen::OpenBank(bool isCoins) {
    const Handle<BaseScreen>& bank = ScreenManager->Screens.Bank;
    if (!bank) return;
    // A test's stand-in has no tabs to choose from.
    if (const Handle<BankScreen> tabs = bank.As<BankScreen>()) {
        tabs->Show(isCoins);
    } else {
        bank->Show();
    }
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a routine keeps its parameters in its frame
Routine PopupScreen::ShowChestsReward(int count, int gold, int crystalls, std::function<void()> videoRequestedCallback,
                                      bool afterAd) {
    const SpriteRef picture = Icon("icons-popup_new-chest");
    SetClose(true);
    // SetClose(true) has hidden the back arrow, and hiding the cross too leaves the claim and
    // video buttons as the visible ways out of the reward.
    Controls.BtnClose.SetActive(false);
    SetAsShown();

    ShowRewardPanel(true);
    SetTitle("");
    Controls.ImageText->SetText("");
    SetImage(picture);
    // The thanks after an ad take precedence over the count. Otherwise a count of 1 gets the
    // singular text and other counts, such as 3, the text with the number.
    Controls.ChestRewardText->SetText(afterAd      ? Locale::thank_you_here_is_your_additional_reward()
                                      : count == 1 ? Locale::chest_available()
                                                   : Locale::clan_chests_available_0(count));
    Controls.ChestRewardCoin.SetActive(true);
    Controls.ChestRewardCoinText->SetText(Format("{0}: {1}", Locale::coins(), gold));
    Controls.ChestRewardCrystall.SetActive(true);
    Controls.ChestRewardCrystallText->SetText(Format("{0}: {1}", Locale::crystalls(), crystalls));

    Controls.BtnLeft.SetActive(false);
    Controls.BtnRightLabel->SetText(Locale::claim());
    // Once the popup is closed the reward panel gives its place back to the main text.
    Controls.BtnRight->OnClick.Set(*this, [this] {
        Close();
        ShowRewardPanel(false);
    });

    // After an ad the offer is not made again, so the gold button and the yellow text stay hidden
    // as SetClose left them.
    if (videoRequestedCallback && !afterAd) {
        Controls.BtnGold.SetActive(true);
        Controls.BtnGoldLabel->SetText(Locale::claim_with_ad_loading());
        // The button is visible from the start but cannot be pressed until chestRewardUpdate finds
        // a loaded video. The claim button works meanwhile, so the player does not have to wait.
        Controls.BtnGold->SetInteractable(false);
        // The request goes out before Close, so it has already been made when those waiting for
        // the popup resume.
        Controls.BtnGold->OnClick.Set(*this, [this, videoRequestedCallback] {
            videoRequestedCallback();
            Close();
        });
        Controls.BottomYellowText.SetActive(true);
        Controls.BottomYellowText->SetText(Locale::you_can_claim_the_reward_right_now_or_watch_the_ad_and_get_more());
        // Started on the game controller as a separate routine, because this method returns only
        // the wait for the close and has no body left to poll from.
        GameController().StartRoutine(chestRewardUpdate());
    }
    Show();
    return WaitUntilClosed();
}

Routine PopupScreen::chestRewardUpdate() {
    // The first check comes at once and the others 0.5 seconds apart, so the fiftieth falls 24.5
    // seconds after the first. If none finds a video, the button keeps its loading label and stays
    // disabled.
    for (int check = 0; check < kAdChecks; ++check) {
        if (check > 0) co_await Seconds{kAdCheckSeconds};
        if (GameController().AdVideoLoaded()) {
            Controls.BtnGold->SetInteractable(true);
            Controls.BtnGoldLabel->SetText(Locale::claim_with_ad());
            co_return;
        }
    }
    co_await Seconds{kAdCheckSeconds};
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a routine keeps its parameters in its frame
Routine PopupScreen::ShowRewardPopup(Reward reward, std::optional<std::string> text) {
    const SpriteRef picture = Icon("icons-popup-free-money");
    SetClose(true);
    SetAsShown();
    ShowRewardPanel(true);
    SetTitle("");
    Controls.ImageText->SetText("");
    SetImage(picture);
    Controls.ChestRewardText->SetText(text.value_or(Locale::ad_reward_popup_text()));
    // A row appears only for a positive amount: 200 coins and 0 crystals show the coin row alone.
    // The chest reward differs in showing both rows whatever the amounts are.
    Controls.ChestRewardCoin.SetActive(reward.VisualMoney1 > 0);
    Controls.ChestRewardCoinText->SetText(Format("{0}: {1}", Locale::coins(), reward.VisualMoney1));
    Controls.ChestRewardCrystall.SetActive(reward.VisualMoney2 > 0);
    Controls.ChestRewardCrystallText->SetText(Format("{0}: {1}", Locale::crystalls(), reward.VisualMoney2));
    Controls.BtnLeft.SetActive(false);
    Controls.BtnRightLabel->SetText(Locale::claim());
    Controls.BtnRight->OnClick.Set(*this, [this] {
        Close();
        ShowRewardPanel(false);
    });
    Show();
    return WaitUntilClosed();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a routine keeps its parameters in its frame
Routine PopupScreen::ShowDailyQuest(std::vector<UserDailyQuest> dailyQuests) {
    SetClose(true);
    SetAsShown();
    // An empty list falls under the singular title, as does a single quest; two or more take the
    // plural.
    SetTitle(dailyQuests.size() < 2 ? Locale::task_completed() : Locale::tasks_completed());
    Controls.ConfirmText1.SetActive(false);
    Controls.ChestReward.SetActive(false);
    Controls.Image.SetActive(false);
    Controls.DailyHolder.SetActive(true);
    try {
        // Filling a row can throw, for instance when no icon or more than one fits its quest type,
        // so the loop is guarded as a whole.
        for (const UserDailyQuest& quest : dailyQuests) {
            Node& row = GetWorld().Instantiate(DailyItemPrefab, &Controls.DailyHolder.GetNode());
            row.Require<PopupDailyItem>().Set(quest, *this);
        }
    } catch (...) {
        // Show has not been reached, so the shown mark is taken back. The rows made before the
        // failure are destroyed here, since they would otherwise wait in the holder and appear
        // with the next list.
        IsShown = false;
        MyExtensions::DestroyAllChildren(Controls.DailyHolder.GetNode(), true);
        throw;
    }
    Controls.BtnLeft.SetActive(false);
    Controls.BtnRightLabel->SetText(Locale::claim());
    Controls.BtnRight->OnClick.Set(*this, [this] { Close(); });
    Show();
    return WaitUntilClosed();
}

Routine PopupScreen::ShowChipInfo(Chip chip) {
    SetClose(true);
    SetAsShown();
    Controls.Image.SetActive(false);
    Controls.Chip.SetActive(true);
    try {
        Controls.Chip->Init(chip);
    } catch (...) {
        // As with the daily quests, a failed fill must not leave the popup marked as shown; the
        // exception then goes on to the caller.
        IsShown = false;
        throw;
    }
    Controls.BtnLeft.SetActive(false);
    Controls.BtnRightLabel->SetText(Locale::close());
    Controls.BtnRight->OnClick.Set(*this, [this] { Close(); });
    SetTitle(Locale::chip_info());

    const auto& colors = GameController().ChipColors;
    // The quality serves as an index into the controller's colours. A value beyond the list falls
    // back to white, and so does a negative one, because the conversion to size_t makes it very
    // large.
    const auto quality = static_cast<size_t>(chip.Quality);
    const Color color = quality < colors.size() ? colors[quality] : Colors::White;
    Controls.ConfirmText1->SetAlignment(widgets::Alignment::Top);
    // The placeholders are filled in order: colour and name of the quality, the word for the chip,
    // then two label and value pairs in a fixed yellow. An added or moved argument must match its
    // place in the format, or a name would end up in a colour tag.
    Controls.ConfirmText1->SetRichText(
        fmt::format("<color=#{}>{}</color> {}\n\n{}: <color=#ffcc00>{}</color>\n{}: <color=#ffcc00>{}</color>",
                    Hex(color), ChipTexts::ChipQualityNameGet(chip.Quality), Locale::upgrade_chip(), Locale::improves(),
                    ChipTexts::ChipTargetNameGet(chip.Target), Locale::compatible_with(),
                    ChipTexts::ChipWeaponGet(chip.WeaponType)));
    Show();
    return WaitUntilClosed();
}

Routine PopupScreen::ShowRouletteRewardChestKey(int count) {
    const SpriteRef inner = Icon("chest key");
    SetClose(true);
    SetAsShown();
    SetTitle(Locale::prize_chest());
    // The key is drawn at the fixed size here; ShowChestKeyReceived passes no size and so gets the
    // sprite's own.
    SetItemPicture(inner, kInnerImageSize);
    Controls.ImageTextTop.SetActive(true);
    Controls.ImageTextTop->SetText(Locale::chest_key());
    Controls.ImageTextBottom.SetActive(true);
    // The count stands under the picture in its own caption, so 3 keys read "x 3". Both captions
    // have to be switched on here because SetClose hides them.
    Controls.ImageTextBottom->SetText(Format("x {0}", count));
    Controls.ConfirmText1->SetText("");
    // An empty main text takes no room.
    Controls.ConfirmText1.SetActive(false);
    Controls.BtnLeft.SetActive(false);
    Controls.BtnRightLabel->SetText(Locale::close());
    Controls.BtnRight->OnClick.Set(*this, [this] { Close(); });
    Show();
    return WaitUntilClosed();
}

Routine PopupScreen::ShowChestKeyReceived(int count) {
    const SpriteRef inner = Icon("chest key");
    SetClose(true);
    SetAsShown();
    SetTitle(Locale::chest_key());
    // Without a size the key keeps the sprite's native dimensions.
    SetItemPicture(inner, std::nullopt);
    Controls.ImageTextTop.SetActive(true);
    Controls.ImageTextTop->SetText(Locale::chest_key());
    Controls.ImageTextBottom.SetActive(true);
    Controls.ImageTextBottom->SetText(Format("x {0}", count));
    Controls.ConfirmText1->SetText(Locale::congratulations_youve_got_yourself_a_chest_key_proceed());
    Controls.BtnLeft.SetActive(true);
    Controls.BtnLeftLabel->SetText(Locale::no());
    Controls.BtnLeft->OnClick.Set(*this, [this] { Close(); });
    Controls.BtnRightLabel->SetText(Locale::yes());
    Controls.BtnRight->OnClick.Set(*this, [this] { Close(); });
    Show();
    return WaitUntilClosed();
}

Routine PopupScreen::ShowRouletteRewardCoinsOrCrystals(int count, bool isCoins) {
    const SpriteRef inner = Icon(isCoins ? "item_coins" : "item_crystals");
    SetClose(true);
    SetAsShown();
    SetTitle(Locale::reward());
    SetItemPicture(inner, std::nullopt);
    // The name and the amount share the main text with a blank line between them, so 50 coins give
    // the word for coins and then "x 50".
    Controls.ConfirmText1->SetText(Format("{0}\n\nx {1}", isCoins ? Locale::coins() : Locale::crystalls(), count));
    Controls.BtnLeft.SetActive(false);
    Controls.BtnRightLabel->SetText(Locale::close());
    Controls.BtnRight->OnClick.Set(*this, [this] { Close(); });
    Show();
    return WaitUntilClosed();
}

Routine PopupScreen::ShowRouletteRewardItem(ItemPtr item, int count) {
    // Looked up ahead of the layout reset and the download, so a failed lookup ends the routine
    // before either has begun.
    const SpriteRef background = Icon("item_bgr");
    SetClose(true);
    SetAsShown();
    Controls.ImageText.SetActive(false);

    // Stays empty when the item has no asset, when its tab has no preview of its own, or when
    // loading yields nothing. All three are treated alike below.
    Received<SpriteRef> preview;
    if (!item->Asset.empty()) {
        switch (item->Tab) {
            case InventoryTab::Consumables: co_await AssetManager::GetConsumablePreview(item->Asset, preview); break;
            case InventoryTab::Dress:
                // Armour and skins share the Dress tab but come from different preview loaders, so
                // the item's slot decides between them.
                co_await (item->DesignatedQuickSlot() == ItemSlot::Armor
                              ? AssetManager::GetArmorPreview(item->Asset, preview)
                              : AssetManager::GetSkinPreview(item->Asset, preview));
                break;
            case InventoryTab::Weapon: co_await AssetManager::GetWeaponPreview(item->Asset, preview); break;
            default: break;
        }
    }
    // Without a preview, from an item without an asset or a failed download, a bare image would be a white box.
    Controls.ImageInner->SetSprite(preview.ValueOr(nullptr));
    Controls.ImageInner.SetActive(Controls.ImageInner->GetSprite() != nullptr);
    SetImage(background);
    SetTitle(Locale::reward());
    std::string text = item->NameLocalized();
    // A single item shows its name alone; a count of 3 adds a blank line and "x 3".
    if (count > 1) text += Format("\n\nx {0}", count);
    Controls.ConfirmText1->SetText(text);
    Controls.BtnLeft.SetActive(false);
    Controls.BtnRightLabel->SetText(Locale::close());
    Controls.BtnRight->OnClick.Set(*this, [this] { Close(); });
    // Has to follow the setting of the sprite, whose dimensions it takes. It replaces the fixed
    // size that SetClose gave the image.
    Controls.ImageInner->SetNativeSize();
    Show();
    co_await WaitUntilClosed();
}

Routine PopupScreen::ShowNoChestKeys() {
    const SpriteRef inner = Icon("chest key disabled");
    SetClose(true);
    SetAsShown();
    SetTitle(Locale::no_chest_keys());
    SetItemPicture(inner, kInnerImageSize);
    const auto& player = GameController().Character;
    // Only a player whose daily quests are finished is told to come back tomorrow. With quests
    // still open, or with no player record, the text also names completing them as a way to a key.
    Controls.ConfirmText1->SetText(player && player->DailyQuests.Finished()
                                       ? Locale::come_back_tomorrow_for_your_chest_key()
                                       : Locale::complete_your_daily_quests_or_come_back_tomorrow());
    Controls.BtnLeft.SetActive(false);
    Controls.BtnRightLabel->SetText(Locale::ok());
    Controls.BtnRight->OnClick.Set(*this, [this] { Close(); });
    Show();
    return WaitUntilClosed();
}

}  // namespace tarnwick
