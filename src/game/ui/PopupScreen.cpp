/*
 * Runs the modal popup's shared machinery: the close wiring, the layout reset, the small setters
 * for pictures, title, costs and button face, and the two general kinds built from them. A kind
 * looks up its picture, resets the layout with SetClose, fills the controls and button listeners,
 * calls Show and then waits for the close. The order matters, because SetClose undoes what the
 * setters do. A daily-quest row, the appearing animation of a panel and a plain message screen
 * follow as separate components.
 */
#include "game/ui/PopupScreen.h"

#include "engine/scene/FieldTable.h"
#include "engine/scene/NodeTweens.h"
#include "engine/widgets/Widgets.h"
#include "game/core/GameController.h"
#include "game/core/MyExtensions.h"
#include "game/core/Sequences.h"
#include "game/locale/Locale.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/UpgradeChipController.h"

namespace tarnwick {

TARNWICK_COMPONENT(PopupScreen);
TARNWICK_COMPONENT(PopupDailyItem);
TARNWICK_COMPONENT(PopupAppearBehavior);
TARNWICK_COMPONENT(PopupMessageScreen);

void PopupScreen::Describe(FieldTable& fields) {
    BaseScreen::Describe(fields);
    fields("Icons", Icons);
    fields("PopupIcons", PopupIcons);
    fields("DailyItemPrefab", DailyItemPrefab);
    fields("NeutralButton", NeutralButton);
    fields("DestructiveButton", DestructiveButton);
}

// The arrow and the cross only close, without calling any answer callback, so a waiter can see the
// popup end with no answer given. They are wired once here, and the kinds switch their visibility
// but leave their listeners alone.
void PopupScreen::OnBind() {
    BaseScreen::OnBind();
    Controls.BtnBack->OnClick.Add(*this, [this] { Close(); });
    Controls.BtnClose->OnClick.Add(*this, [this] { Close(); });
}

// The rows under the holder are instantiated for one showing of the daily quests, so they go when
// the popup is disabled and the next opening starts with an empty holder.
void PopupScreen::OnDisable() {
    MyExtensions::DestroyAllChildren(Controls.DailyHolder.GetNode());
}

BaseScreen& PopupScreen::Show() {
    IsShown = true;
    // The flag is read only during this call, so a caller that wants the screen below in sight has
    // to hold it just until Show returns.
    ScreenManager->ShowScreen(*this, false, !_keepsBelowVisible);
    return *this;
}

// Null entries in the list are skipped, not matched. The name goes into the description handed to
// Single, so a failed lookup says which picture was asked for.
PopupScreen::SpriteRef PopupScreen::Icon(std::string_view name) const {
    return Single(Icons, fmt::format("popup picture \"{}\"", name),
                  [name](const SpriteRef& icon) { return icon && icon->Name == name; });
}

// Matches by substring, so a new icon can make an old lookup ambiguous: with "win" and "win_fast"
// in the list, the part "win" fits both and the lookup throws.
PopupScreen::SpriteRef PopupScreen::PopupIcon(std::string_view part) const {
    return Single(PopupIcons, fmt::format("popup icon with \"{}\" in its name", part),
                  [part](const SpriteRef& icon) { return icon && icon->Name.find(part) != std::string::npos; });
}

// Must run before a kind fills anything, since it hides or resets what the fill turns on. Pictures
// are looked up before it where possible, so that a failed lookup leaves the popup as it was.
void PopupScreen::SetClose(bool closeButton) {
    ++_fills;
    for (const auto* hidden : {&Controls.ImageTextBottom, &Controls.ImageTextTop}) hidden->SetActive(false);
    Controls.ChestReward.SetActive(false);
    Controls.ImageInner.SetActive(false);
    Controls.BtnClose.SetActive(closeButton);
    Controls.BtnBack.SetActive(!closeButton);
    Controls.NavTitle.SetActive(!closeButton);
    Controls.Image.SetActive(true);
    Controls.ImageText.SetActive(true);
    Controls.ConfirmText1.SetActive(true);
    Controls.DailyHolder.SetActive(false);
    Controls.BtnGold.SetActive(false);
    Controls.BottomYellowText.SetActive(false);
    Controls.Chip.SetActive(false);
    Controls.ImageButton->SetInteractable(false);
    // A confirmation may have made the picture a second yes button. Without the clearing, that old
    // answer would stay attached to the picture of the next kind.
    Controls.ImageButton->OnClick.Clear();
    // SetRightCosts disables this button when the player cannot pay, and kinds without a cost do
    // not enable it themselves.
    Controls.BtnRight->SetInteractable(true);
    // ShowChipInfo aligns this text to the top, and the other kinds rely on finding it centred.
    Controls.ConfirmText1->SetAlignment(widgets::Alignment::Center);
    Controls.ImageInner.GetNode().SetLocalScale(Vector3(1));
    Controls.ImageInner->GetRect().SetSize(kInnerImageSize);
    // Not in the Parts' list, but a kind that needs none of these must not show the last one's.
    SetLeftDestructive(false);
    Controls.BtnRightCrystal.SetActive(false);
    Controls.BtnRightMoney.SetActive(false);
    Controls.BtnLeft.SetActive(true);
    Controls.BtnRight.SetActive(true);
}

void PopupScreen::SetImage(const SpriteRef& sprite) {
    Controls.Image->SetSprite(sprite);
}

// Without a size the image takes the sprite's own. That size stays on the rect until SetClose puts
// kInnerImageSize back.
void PopupScreen::SetInnerImage(const SpriteRef& sprite, std::optional<Vector2> size) {
    Controls.ImageInner->SetSprite(sprite);
    Controls.ImageInner.SetActive(true);
    if (size) {
        Controls.ImageInner->GetRect().SetSize(*size);
    } else {
        Controls.ImageInner->SetNativeSize();
    }
}

void PopupScreen::SetTitle(std::string_view text) {
    Controls.Title->SetText(text);
    // An empty title takes no room in the panel.
    Controls.Title.SetActive(!text.empty());
}

// The right button works only if the player can pay both costs. With no player record both
// balances count as 0, so a positive cost disables it and a zero cost does not. With 120 money, a
// cost of 100 leaves it enabled and 150 disables it. A zero cost also leaves the label's text
// alone.
void PopupScreen::SetRightCosts(int moneyCost, int crystalCost) {
    Controls.BtnRightCrystal.SetActive(crystalCost > 0);
    Controls.BtnRightMoney.SetActive(moneyCost > 0);
    const auto& player = GameController().Character;
    const int money = player ? player->Money : 0, crystals = player ? player->Crystalls : 0;
    Controls.BtnRight->SetInteractable(money >= moneyCost && crystals >= crystalCost);
    if (moneyCost > 0) Controls.BtnRightLabel->SetNumber(moneyCost);
    if (crystalCost > 0) Controls.BtnRightLabel->SetNumber(crystalCost);
}

void PopupScreen::SetLeftDestructive(bool isDestructive) {
    const SpriteRef& face = isDestructive ? DestructiveButton : NeutralButton;
    // An unassigned sprite leaves the button with the face it has.
    if (face) Controls.BtnLeft.GetNode().Require<widgets::Image>().SetSprite(face);
}

Routine PopupScreen::ShowConfirm(std::string btnLeftLabel, std::string btnRightLabel, std::string confirmText,
                                 std::string navTitleText, Callback<bool> callback, int moneyCost, int crystalCost,
                                 std::string imageText, std::optional<std::string> imageName,
                                 SpriteRef innerImageSprite, bool imageButtonAsRight) {
    // The values are matched to Confirmation's fields by position. Several neighbours are strings,
    // so reordering the fields would compile and still swap texts.
    FillConfirm({btnLeftLabel, btnRightLabel, confirmText, navTitleText, callback, moneyCost, crystalCost, imageText,
                 imageName, innerImageSprite, imageButtonAsRight});
    co_await WaitUntilClosed();
}

void PopupScreen::FillConfirm(const Confirmation& confirmation) {
    const SpriteRef picture = confirmation.ImageName ? Icon(*confirmation.ImageName) : nullptr;
    SetClose(false);
    SetAsShown();
    Controls.ImageText->SetText("");

    const Callback<bool>& callback = confirmation.Answer;
    Controls.BtnLeft.SetActive(true);
    // The capture copies the callback out of the reference, so the listener still holds it after
    // `confirmation` is gone. The answer comes before Close, so it is in place when the waiters
    // resume.
    Controls.BtnLeft->OnClick.Set(*this, [this, callback] {
        callback(false);
        Close();
    });
    Controls.BtnLeftLabel->SetText(confirmation.LeftLabel);
    Controls.BtnRightLabel->SetText(confirmation.RightLabel);

    const auto answerYes = [this, callback] {
        callback(true);
        Close();
    };
    Controls.BtnRight->OnClick.Set(*this, answerYes);
    if (confirmation.ImageButtonAsRight) {
        Controls.ImageButton->SetInteractable(true);
        Controls.ImageButton->OnClick.Set(*this, answerYes);
    }

    Controls.BtnRight.SetActive(true);
    // Has to follow the label's text, because a positive cost overwrites it with the number.
    SetRightCosts(confirmation.MoneyCost, confirmation.CrystalCost);

    Controls.ImageText->SetText(confirmation.ImageText);
    if (picture) SetImage(picture);
    // Without a picture the panel would keep the last kind's.
    Controls.Image.SetActive(picture || confirmation.InnerImage);
    Controls.ConfirmText1->SetText(confirmation.Text);
    Controls.NavTitle->SetText(confirmation.NavTitle);
    SetTitle("");
    // With no nav title there is nothing for the arrow to stand beside, so it is hidden too and
    // the player chooses with the buttons.
    Controls.BtnBack.SetActive(!confirmation.NavTitle.empty());
    if (confirmation.InnerImage) SetInnerImage(confirmation.InnerImage, kInnerImageSize);

    Show();
}

Routine PopupScreen::ShowInfo(std::string confirmText, std::string buttonLabel, std::string navTitleText,
                              std::function<void()> callback, bool showGreen, std::optional<std::string> imageName,
                              bool setClose) {
    const SpriteRef picture = imageName ? Icon(*imageName) : nullptr;
    SetClose(setClose);
    SetAsShown();
    Controls.ImageText->SetText("");

    // There is one button, green on the right or neutral on the left; the other is hidden. Both
    // lines must choose by the same flag, or the text would land on the hidden button.
    const auto& button = showGreen ? Controls.BtnRight : Controls.BtnLeft;
    const auto& label = showGreen ? Controls.BtnRightLabel : Controls.BtnLeftLabel;
    (showGreen ? Controls.BtnLeft : Controls.BtnRight).SetActive(false);
    button.SetActive(true);
    button->OnClick.Set(*this, [this, callback] {
        if (callback) callback();
        Close();
    });
    label->SetText(buttonLabel);
    Controls.BtnRightCrystal.SetActive(false);
    Controls.BtnRightMoney.SetActive(false);

    if (picture) SetImage(picture);
    Controls.Image.SetActive(picture != nullptr);
    Controls.ConfirmText1->SetText(confirmText);
    Controls.NavTitle->SetText(navTitleText);
    SetTitle("");

    Show();
    co_await WaitUntilClosed();
}

void PopupDailyItem::Set(const UserDailyQuest& dailyQuest, const PopupScreen& screen) {
    // The enum value's name is built into the locale key below, so renaming an enumerator also
    // changes the key that is looked up.
    Controls.Image->SetSprite(screen.PopupIcon(GameController::DailyQuestIconNameGet(dailyQuest.Type)));
    const std::string title = LocaleManager::GetString(fmt::format("daily_{}_title", EnumName(dailyQuest.Type)));
    // The title is inserted first and the result then serves as the format for the count, so a
    // placeholder inside the title is filled as well.
    Controls.Text->SetText(Format(Locale::task_0_completed(title), dailyQuest.TargetCount));
    Controls.RewardText->SetText(fmt::format("+ {}", dailyQuest.RewardMoney1));
}

void PopupAppearBehavior::Describe(FieldTable& fields) {
    fields("Part1", Part1);
    fields("Part2", Part2);
}

// Read once here and not in OnEnable, which sets the opacity to 0: a reading taken there after an
// interrupted fade would keep a half-faded value as the target.
void PopupAppearBehavior::OnBind() {
    // A part fades in to the opacity that it was authored with.
    if (Part1) _part1Alpha = Part1->Alpha();
}

void PopupAppearBehavior::OnEnable() {
    if (Part1) {
        Part1->SetAlpha(0);
        Part1->FadeTo(_part1Alpha, kSeconds).SetEase(Ease::OutCubic);
    }
    // Each part shrinks from 1.06 to 1 over 0.4 seconds. It fades through its CanvasGroup if it
    // has one, otherwise through its Graphic, and with neither it only scales. These fades end at
    // 1, not at an authored opacity.
    for (const Handle<Node>& part : Part2) {
        if (!part) continue;
        part->SetLocalScale(Vector3(kStartScale));
        TweenScale(*part, Vector3(1), kSeconds);
        if (auto* group = part->FindComponent<widgets::CanvasGroup>()) {
            group->SetAlpha(0);
            group->FadeTo(1, kSeconds).SetEase(Ease::OutCubic);
        } else if (auto* graphic = part->FindComponent<widgets::Graphic>()) {
            graphic->SetAlpha(0);
            graphic->FadeTo(1, kSeconds).SetEase(Ease::OutCubic);
        }
    }
}

void PopupMessageScreen::OnBind() {
    BaseScreen::OnBind();
    Controls.CloseButton->OnClick.Add(*this, [this] { Close(); });
}

Routine PopupMessageScreen::Show(UserNotification notification) {
    if (notification.Type == UserNotificationType::Crystal) {
        // The text is Russian for "Hooray! You have received crystals: {0}", so a value of 30 ends
        // it with "crystals: 30".
        Controls.Text->SetText(Format("Ура! Вы получили кристаллы: {0}", notification.ValueInt));
    }
    BaseScreen::Show();
    co_await WaitUntilClosed();
}

}  // namespace tarnwick
