/*
 * Runs the two chip pages of the upgrade screen: one to choose a chip, one to see its price and
 * have it fitted. The shared base builds a row for each listed chip, follows the weapon in the
 * carousel, and handles scrolling and the tooltip. The pages agree through the screen's
 * CurrentChip: AfterSelect drops it when it does not fit the weapon, then AfterRowsUpdated lets
 * the page redraw for what is left. The second page sends the request in a routine and marks the
 * screen busy meanwhile. Rows live only until the next BuildRows, so a choice is kept as a chip,
 * not as a row.
 */
#include <algorithm>

#include "engine/base/Tween.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/GameAudioClips.h"
#include "game/core/AudioManager.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/BankScreen.h"
#include "game/menus/UpgradeItems.h"
#include "game/menus/UpgradePages.h"
#include "game/menus/UpgradeScreen.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/UpgradeChipController.h"

namespace tarnwick {

TARNWICK_COMPONENT(UpgradeScreenState2);
TARNWICK_COMPONENT(UpgradeScreenState3);

namespace {

constexpr Color kAffordable{1.0f, 0.8f, 0.0f};
constexpr Color kTooDear{0.94f, 0.27f, 0.23f};

// False when either side is missing, so callers can pass an empty choice or no weapon without
// checking first.
bool Fits(const std::optional<Chip>& chip, const ItemWeapon* weapon) {
    return chip && weapon && chip->WeaponType == weapon->Type;
}

/// "Pistols" and "Damage +" in the chip's colour, for the tooltip.
std::string TooltipText(const Chip& chip, const ItemWeapon* weapon) {
    return fmt::format("{}\n<color=#{}>{} +</color>", weapon ? UpgradeScreen::ChipWeaponGet(weapon->Type) : "",
                       UpgradeScreen::Hex(UpgradeScreen::ChipColor(chip.Quality)),
                       UpgradeScreen::ChipTargetNameGet(chip.Target));
}

}  // namespace

// What both chip pages share.

void UpgradeChipPage::Describe(FieldTable& fields) {
    UpgradeCarouselPage::Describe(fields);
    fields("ChipItemPrefab", ChipItemPrefab);
}

void UpgradeChipPage::OnCreate() {
    UpgradeCarouselPage::OnCreate();
    UpgradeChipControls& c = Chips();
    c.ChipScrollBtnUp->OnClick.Add(*this, [this] { ChipScrollMove(-kRowStep); });
    c.ChipScrollBtnDown->OnClick.Add(*this, [this] { ChipScrollMove(kRowStep); });
}

void UpgradeChipPage::OnDisable() {
    // The hiding has two stages, a waiting routine and then a fade, and either may be under way,
    // so both are stopped. The tooltip is then hidden by hand, as neither will finish the job.
    if (tooltipTween) tooltipTween->Stop();
    tooltipTween.reset();
    tooltipCoroutine.Stop();
    Node& tooltip = *Chips().Tooltip;
    tooltip.Require<widgets::CanvasGroup>().SetAlpha(0);
    tooltip.SetActive(false);
    UpgradeCarouselPage::OnDisable();
}

void UpgradeChipPage::BuildRows() {
    Node& holder = *Chips().ChipItemsHolder;
    for (Node* row : holder.Children()) row->Destroy();
    chipItems.clear();
    const ItemWeaponPtr weapon = screen->CurrentWeapon();
    for (const Chip& chip : screen->PlayerChips()) {
        // The filter depends on the weapon now in the middle, which is why the type is remembered
        // below and compared in AfterSelect.
        if (ListsOnlyFitting() && !Fits(chip, weapon.get())) continue;
        auto& row = GetWorld().Instantiate(ChipItemPrefab, &holder).Require<UpgradeChipItemController>();
        row.Init(chip, *screen, [this](UpgradeChipItemController& tapped) { OnChipItemSelected(tapped, true); });
        chipItems.emplace_back(&row);
    }
    _rowsFor = weapon ? std::optional(weapon->Type) : std::nullopt;
    ScrollTo(0);
}

void UpgradeChipPage::AfterSelect() {
    const ItemWeaponPtr weapon = screen->CurrentWeapon();
    const std::optional<WeaponType> type = weapon ? std::optional(weapon->Type) : std::nullopt;
    // Rebuilding is needed only when the type changes: moving from one pistol to another leaves
    // the same chips fitting, so the rows are kept and just refreshed. A page that lists every
    // chip does not rebuild here.
    if (ListsOnlyFitting() && type != _rowsFor) BuildRows();
    for (const Handle<UpgradeChipItemController>& row : chipItems) {
        if (!row) continue;
        row->UpdateState(weapon.get());
        row->SetSelected(false);
    }
    // A chip that does not fit the weapon now in the middle cannot stay chosen.
    if (!Fits(screen->CurrentChip, weapon.get())) screen->CurrentChip.reset();
    // Must come last: the page looks for the row of CurrentChip, which has to be checked against
    // the new weapon first.
    AfterRowsUpdated();
}

UpgradeChipItemController* UpgradeChipPage::RowOf(const std::optional<Chip>& chip) const {
    if (!chip) return nullptr;
    for (const Handle<UpgradeChipItemController>& row : chipItems) {
        // Compares by the chip's value, so a choice is found again among newly built rows. Of
        // several equal chips the first row is returned.
        if (row && row->Chip.Equals(chip)) return &*row;
    }
    return nullptr;
}

void UpgradeChipPage::MarkSelected(const UpgradeChipItemController* chosen) {
    for (const Handle<UpgradeChipItemController>& row : chipItems) {
        // Null marks nothing, since a live row has an address; ShowNoChip clears the marks this
        // way.
        if (row) row->SetSelected(&*row == chosen);
    }
}

void UpgradeChipPage::ScrollTo(size_t index) {
    widgets::Rect& holder = Chips().ChipItemsHolder->Require<widgets::Rect>();
    // A scroll still running would overwrite the position set below on its next step.
    GetTweens().Stop(holder);
    // Whole rows by integer division: with three columns, index 7 lies in row 2, counted from 0,
    // and the list moves up by two row steps.
    const size_t row = index / static_cast<size_t>(Columns());
    const auto line = static_cast<float>(row);
    holder.SetAnchoredPosition({0, kRowStep * line});
}

void UpgradeChipPage::ChipScrollMove(float shift) {
    widgets::Rect& holder = Chips().ChipItemsHolder->Require<widgets::Rect>();
    const float from = holder.AnchoredPosition().y;
    GetTweens().Stop(holder);
    // A tap while the list still moves goes on from the row that the last one was going to.
    const float to = std::round((from + shift) / kRowStep) * kRowStep;
    // The tween may call back after the list is gone, so it holds a handle that it can test
    // instead of the reference.
    const Handle<widgets::Rect> target(&holder);
    GetTweens()
        .To(holder, from, to, kScrollSeconds,
            [target](float y) {
                if (target) target->SetAnchoredPosition({0, y});
            })
        .SetEase(Ease::OutCubic);
}

void UpgradeChipPage::ShowTooltip(UpgradeChipItemController& row) {
    Node& tooltip = *Chips().Tooltip;
    // Inactive objects are included because the tooltip is normally switched off at this point.
    if (auto text = tooltip.GetComponentInChildren<widgets::Text>(Include::Inactive)) {
        text->SetRichText(TooltipText(row.Chip, screen->CurrentWeapon().get()));
    }
    tooltip.SetActive(true);
    const widgets::Rect& rect = row.GetNode().Require<widgets::Rect>();
    const widgets::Box box = rect.LocalBox();
    // The middle of the row's upper edge goes to world space and from there into the space of the
    // tooltip's parent, as the row and the tooltip have different parents. It is worked out once,
    // so the tooltip does not follow a list that scrolls on.
    const Vector3 top = row.GetNode().TransformPoint(Vector3((box.Min.x + box.Max.x) / 2, box.Max.y, 0));
    Vector3 place = tooltip.Parent()->InverseTransformPoint(top);
    place.y += kTooltipAbove;
    tooltip.SetLocalPosition(place);
    auto& group = tooltip.Require<widgets::CanvasGroup>();
    group.SetAlpha(1);
    // Both stages of an earlier hiding are stopped, or a tooltip shown for a second chip would
    // vanish on the first one's timer.
    tooltipCoroutine.Stop();
    if (tooltipTween) tooltipTween->Stop();
    tooltipTween.reset();
    tooltipCoroutine = StartRoutine(hideTooltip());
}

Routine UpgradeChipPage::hideTooltip() {
    co_await Seconds{kTooltipSeconds};
    Node& tooltip = *Chips().Tooltip;
    const Handle<Node> target(&tooltip);
    // The routine ends as soon as the fade has started. The tween is therefore stored separately,
    // so that OnDisable and ShowTooltip can still stop it.
    tooltipTween = tooltip.Require<widgets::CanvasGroup>()
                       .FadeTo(0, kTooltipFadeSeconds)
                       .SetEase(Ease::OutCubic)
                       .OnComplete([target] {
                           if (target) target->SetActive(false);
                       });
}

// Page 1: any chip.

void UpgradeScreenState2::OnEnable() {
    UpgradeChipPage::OnEnable();
    if (!screen) return;
    Controls.UpgradesText->SetText(Locale::upgrades());
    Controls.NoChipsLabel->SetText(Locale::no_available_chips());
    // BuildRows destroys the row this points to, so it is let go first.
    currentChipController = nullptr;
    BuildRows();
    // The carousel chooses the chip again when the player comes back from the price and it still fits.
    SelectItem(-1, 0);
    const auto chosen =
        std::ranges::find(chipItems, static_cast<UpgradeChipItemController*>(RowOf(screen->CurrentChip)),
                          [](const Handle<UpgradeChipItemController>& row) { return row.Get(); });
    // Without a chosen chip RowOf gives null, which matches no live row, and the list stays at the
    // top where BuildRows left it.
    if (chosen != chipItems.end()) ScrollTo(static_cast<size_t>(chosen - chipItems.begin()));
}

void UpgradeScreenState2::AfterRowsUpdated() {
    const ItemWeaponPtr weapon = screen->CurrentWeapon();
    // The page is first set to "nothing chosen" and Choose then undoes that if the chip still has
    // a row. Changing weapons therefore leaves no colour or label from the last choice.
    Controls.UpgradeButtonImgRight->SetEnabled(false);
    Controls.UpgradeButton->SetInteractable(false);
    Controls.UpgradeButtonLabel->SetRichText(fmt::format("<color=#{}>{}</color>", kPromptColor, Locale::select_chip()));
    screen->Controls.SubTitle->SetText(Locale::select_chip());
    currentChipController = nullptr;
    const bool anyFits = std::ranges::any_of(
        chipItems, [&weapon](const Handle<UpgradeChipItemController>& row) { return row && row->Fits(weapon.get()); });
    // The notice depends on fitting, not on the number of rows: a list full of chips for other
    // weapons still shows it.
    Controls.NoChipsLabel.SetActive(!anyFits);
    if (UpgradeChipItemController* row = RowOf(screen->CurrentChip)) Choose(*row);
}

void UpgradeScreenState2::OnChipItemSelected(UpgradeChipItemController& row, bool showTooltip) {
    // A tap on the row already chosen opens that chip's own view; the first tap only chooses it
    // and shows the tooltip.
    if (currentChipController.Get() == &row) {
        screen->ShowChip(row.Chip);
        return;
    }
    Choose(row);
    if (showTooltip) ShowTooltip(row);
}

void UpgradeScreenState2::Choose(UpgradeChipItemController& row) {
    currentChipController = &row;
    screen->CurrentChip = row.Chip;
    MarkSelected(&row);
    Controls.UpgradeButtonImgRight->SetEnabled(true);
    Controls.UpgradeButtonImgRight->SetColor(UpgradeScreen::ChipColor(row.Chip.Quality));
    Controls.UpgradeButton->SetInteractable(true);
    Controls.UpgradeButtonLabel->SetRichText(fmt::format("<color=#000000>{}</color>", Locale::load()));
    screen->Controls.SubTitle->SetText(Locale::load_selected_chip());
}

void UpgradeScreenState2::OnUpgradeButton() {
    if (!screen || !screen->CurrentChip) return;
    screen->SwitchState(UpgradeScreen::LoadChip, true);
}

// Page 2: the fitting chips, the price and the request.

void UpgradeScreenState3::OnCreate() {
    UpgradeChipPage::OnCreate();
    Controls.UpgradeButtonPlus->OnClick.Add(*this, [this] {
        if (!screen || screen->IsBusy) return;
        // The bank opens on the currency that is short, coins first.
        const bool isCoins = screen->Player().Money < screen->CurrentChipsUpgradePrices()[0];
        const Handle<BankScreen> bank = screen->ScreenManager->Screens.Bank.As<BankScreen>();
        if (bank) bank->Show(isCoins);
    });
}

void UpgradeScreenState3::OnEnable() {
    UpgradeChipPage::OnEnable();
    if (!screen) return;
    Controls.UpgradesText->SetText(Locale::upgrades());
    Controls.ChipsTitle->SetText(Locale::compatible_chips());
    BuildRows();
    SelectItem(-1, 0);
    const auto chosen =
        std::ranges::find(chipItems, static_cast<UpgradeChipItemController*>(RowOf(screen->CurrentChip)),
                          [](const Handle<UpgradeChipItemController>& row) { return row.Get(); });
    if (chosen != chipItems.end()) ScrollTo(static_cast<size_t>(chosen - chipItems.begin()));
}

bool UpgradeScreenState3::HoldsCarousel() const {
    // Holds while upgrade runs, because that routine reads the weapon and the chip once and then
    // waits for the backend.
    return screen && screen->IsBusy;
}

void UpgradeScreenState3::AfterRowsUpdated() {
    if (UpgradeChipItemController* row = RowOf(screen->CurrentChip)) {
        // The same path as a tap, which refreshes price and colours for the new weapon, but
        // without a tooltip that the player did not ask for.
        OnChipItemSelected(*row, false);
    } else {
        ShowNoChip();
    }
}

void UpgradeScreenState3::ShowNoChip() {
    screen->CurrentChip.reset();
    MarkSelected(nullptr);
    // Tells an empty list from one in which nothing is chosen yet.
    Controls.ChipTitle->SetText(chipItems.empty() ? Locale::no_available_chips() : Locale::select_chip());
    Controls.Chip->Init(std::nullopt);
    Controls.ChipInfo->SetText("");
    Controls.UpgradeButtonImgLeft->SetEnabled(false);
    Controls.UpgradeButtonImgRight->SetEnabled(false);
    Controls.UpgradeButtonCoin.SetActive(false);
    Controls.UpgradeButtonCrystal.SetActive(false);
    Controls.UpgradeButtonPlus.SetActive(false);
    Controls.UpgradeButtonLabel->SetText(Locale::select_chip());
    Controls.UpgradeButton->SetInteractable(false);
}

void UpgradeScreenState3::OnChipItemSelected(UpgradeChipItemController& row, bool showTooltip) {
    if (!screen || screen->IsBusy) return;
    UpgradeScreen& s = *screen;
    const Chip chip = row.Chip;
    // Stored before the price and the balance are asked for below; those calls take no arguments
    // and go by the screen's state.
    s.CurrentChip = chip;
    MarkSelected(&row);
    if (showTooltip) ShowTooltip(row);

    const ItemWeaponPtr weapon = s.CurrentWeapon();
    const std::string hex = UpgradeScreen::Hex(UpgradeScreen::ChipColor(chip.Quality));
    Controls.UpgradeButton->SetInteractable(true);
    Controls.UpgradeButtonImgLeft->SetSprite(UpgradeScreen::ByQuality(s.ChipUpgradeButton, chip.Quality));
    Controls.UpgradeButtonImgLeft->SetEnabled(true);
    const auto [coins, crystals] = s.CurrentChipsUpgradePrices();
    // The button shows one currency, and crystals win when there are any: prices of {500, 0} show
    // 500 with the coin, {0, 20} show 20 with the crystal.
    const bool isCrystals = crystals > 0;
    Controls.UpgradeButtonCrystal.SetActive(isCrystals);
    Controls.UpgradeButtonCoin.SetActive(!isCrystals);
    Controls.UpgradeButtonLabel->SetNumber(isCrystals ? crystals : coins);
    const bool isEnough = s.PlayerHasEnoughToUpgrade();
    Controls.UpgradeButtonImgRight->SetEnabled(true);
    Controls.UpgradeButtonImgRight->SetColor(isEnough ? kAffordable : kTooDear);
    Controls.UpgradeButtonPlus.SetActive(!isEnough);
    Controls.ChipTitle->SetRichText(
        fmt::format("<color=#{}>{}</color> {}", hex, UpgradeScreen::ChipQualityNameGet(chip.Quality), Locale::chip()));
    Controls.Chip->Init(chip);
    Controls.ChipInfo->SetRichText(
        fmt::format("{}:\n<color=#ffcc00>{}</color>\n\n{}:\n<color=#ffcc00>{}</color><color=#{}> +</color>",
                    Locale::compatible_with(), weapon ? UpgradeScreen::ChipWeaponGet(weapon->Type) : "",
                    Locale::upgrades(), UpgradeScreen::ChipTargetNameGet(chip.Target), hex));
}

void UpgradeScreenState3::OnUpgradeButton() {
    // The busy check stops a second tap from sending a second request while the first is
    // unanswered.
    if (!screen || screen->IsBusy || !screen->CurrentChip) return;
    StartRoutine(upgrade());
}

Routine UpgradeScreenState3::upgrade() {
    const Handle<UpgradeScreen> owner = screen;
    owner->IsBusy = true;
    // Cleared on every way out: a refusal, a missing reply, or the page being switched off.
    struct Idle {
        Handle<UpgradeScreen> screen;
        ~Idle() {
            if (screen) screen->IsBusy = false;
        }
    } idle{owner};

    if (!owner->PlayerHasEnoughToUpgrade()) {
        const bool isCoins = owner->Player().Money < owner->CurrentChipsUpgradePrices()[0];
        // Started on the game controller, not on this page, so the popup's routine does not end
        // when the page is switched off.
        GameController::Instance().StartRoutine(owner->ScreenManager->Screens.Popup->ShowNotEnoughMoney(isCoins));
        co_return;
    }
    const ItemWeaponPtr weapon = owner->CurrentWeapon();
    if (!weapon) co_return;
    // Chip, weapon id, price and chip count are copied before the first wait. Afterwards the
    // screen may hold other values, and the mirroring below needs those that the request was made
    // with.
    const Chip chip = *owner->CurrentChip;
    const std::string weaponId = weapon->Id;
    const std::array<int, 2> price = owner->CurrentChipsUpgradePrices();
    const size_t chipsBefore = owner->CurrentWeaponChips().size();
    GameController& root = GameController::Instance();
    // The callback writes to this through a reference. That works across the wait because the
    // variable lives in the routine's own frame.
    bool isFitted = false;
    // A refusal ends the routine here with the backend's text; no reply ends it below, after the client's reaction.
    co_await root.Client->ChipUpdrageItem(chip, weaponId, [&isFitted](bool ok) { isFitted = ok; });
    if (!isFitted) co_return;
    // Runs on the game controller, so the reload carries on even if this page is switched off
    // while waiting.
    const RoutineHandle reload = root.StartRoutine(root.LoadUser(true));
    co_await reload;
    // The screen can disappear during the reload, and everything below uses it.
    if (!owner) co_return;
    if (const InventoryItemPtr entry = owner->Inventory().ItemById(weaponId);
        entry && entry->Chips.size() == chipsBefore) {
        // The player could not be read again: the fitting that the backend made is mirrored as it made it.
        Character& player = owner->Player();
        player.Money -= price[0];
        player.Crystalls -= price[1];
        // Removes one chip only, so other equal chips that the player owns stay.
        if (const auto held = std::ranges::find(player.Chips, chip); held != player.Chips.end()) {
            player.Chips.erase(held);
        }
        entry->Chips.push_back(chip);
        // A copy of its own: a weapon bought since the last reload still holds the catalogue's object.
        if (entry->Item) entry->Item = entry->Item->CreateForUser(entry->Chips);
    }
    // Follows both branches, so the screen's items are built from the final inventory, whether
    // reloaded or mirrored.
    owner->ReloadItems();
    // Cleared by hand because the local object would do it only when the routine ends, after
    // SwitchState, and the next page would open on a busy screen.
    owner->IsBusy = false;
    AudioManager::Play(&GameAudioClips::BonusAppear);
    owner->SwitchState(UpgradeScreen::Upgraded, true);
}

}  // namespace tarnwick
