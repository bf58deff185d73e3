/*
 * Runs the upgrade flow as four pages, of which SwitchState leaves at most one active, and holds
 * the state they share: the list of upgradable weapons, the current index and the chosen chip.
 * Open hands itself to the pages, rebuilds the list, settles the index and enters the first page.
 * Prices, chips and stats are computed on request from the index and the chosen chip, so they
 * follow whatever the pages change. While IsBusy is set, a blocker is shown and both closing and
 * going back are refused.
 */
#include "game/menus/UpgradeScreen.h"

#include <algorithm>

#include "engine/base/Math.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/UpgradeItems.h"
#include "game/menus/UpgradePages.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/UpgradeChipController.h"

namespace tarnwick {

TARNWICK_COMPONENT(UpgradeScreen);

namespace {

// Lets through weapons other than melee and grenades. An entry on the weapon tab whose item is not
// an ItemWeapon fails the cast and is left out as well.
bool IsUpgradable(const InventoryItem& entry) {
    if (!entry.Item || entry.Item->Tab != InventoryTab::Weapon) return false;
    const auto weapon = std::dynamic_pointer_cast<ItemWeapon>(entry.Item);
    return weapon && weapon->Type != WeaponType::Melee && weapon->Type != WeaponType::Grenade;
}

}  // namespace

void UpgradeScreen::Describe(FieldTable& fields) {
    BaseScreen::Describe(fields);
    fields("StatIcons", StatIcons);
    fields("ChipBG", ChipBG);
    fields("ChipSelectedBG", ChipSelectedBG);
    fields("ChipUpgradeButton", ChipUpgradeButton);
}

void UpgradeScreen::OnEnable() {
    BaseScreen::OnEnable();
    InitExecute([this] {
        Controls.CloseButton->OnClick.Add(*this, [this] { Close(); });
        Controls.BtnCloseBottom->OnClick.Add(*this, [this] { Close(); });
        Controls.BtnBackBottom->OnClick.Add(*this, [this] { OnBackBottom(); });
    });
}

void UpgradeScreen::OnUpdate() {
    Controls.Blocker.SetActive(IsBusy);
}

// Null when the index points at no entry, as with an empty list, so callers have to check the
// result.
ItemWeaponPtr UpgradeScreen::CurrentWeapon() const {
    const InventoryItemPtr entry = GetItem(CurrentItemIdx);
    return entry ? std::dynamic_pointer_cast<ItemWeapon>(entry->Item) : nullptr;
}

std::vector<Chip> UpgradeScreen::CurrentWeaponChips() const {
    const InventoryItemPtr entry = GetItem(CurrentItemIdx);
    return entry ? entry->Chips : std::vector<Chip>{};
}

std::vector<Chip> UpgradeScreen::PlayerChips() const {
    std::vector<Chip> chips = Player().Chips;
    // Sorts a copy, leaving the player's own order untouched. Higher quality values come first,
    // and chips of equal quality keep their stored order.
    std::ranges::stable_sort(chips, std::greater{}, [](const Chip& chip) { return static_cast<int>(chip.Quality); });
    return chips;
}

// Coins come first, crystals second. Both are 0 while no chip is chosen or there is no weapon;
// otherwise the chip derives them from the weapon's own two prices.
std::array<int, 2> UpgradeScreen::CurrentChipsUpgradePrices() const {
    const ItemWeaponPtr weapon = CurrentWeapon();
    if (!CurrentChip || !weapon) return {0, 0};
    const std::vector<int> prices = CurrentChip->UpgradeCostGet({weapon->Price, weapon->PriceCrystalls});
    return {prices.at(0), prices.at(1)};
}

// Both currencies must suffice. With no chip or weapon the prices are zero, so this says nothing
// about whether an upgrade is possible.
bool UpgradeScreen::PlayerHasEnoughToUpgrade() const {
    const auto [coins, crystals] = CurrentChipsUpgradePrices();
    return Player().Money >= coins && Player().Crystalls >= crystals;
}

UpgradeScreen& UpgradeScreen::Open(const ItemPtr& itemWeapon) {
    for (UpgradePage* page : std::initializer_list<UpgradePage*>{&*Controls.State1, &*Controls.State2,
                                                                 &*Controls.State3, &*Controls.State4}) {
        // Done before the first page is entered, because the page handlers return early while
        // their screen handle is null.
        page->screen = this;
    }
    Controls.BtnBackBottomLabel->SetText(Locale::back());
    Controls.BtnCloseBottomLabel->SetText(Locale::close());
    ReloadItems();
    if (itemWeapon) {
        // Matched by Id rather than by pointer, since the caller passes an item and the list holds
        // inventory entries. A weapon not in the list leaves the index as it was.
        const auto found =
            std::ranges::find(AllItems, itemWeapon->Id, [](const InventoryItemPtr& entry) { return entry->Item->Id; });
        if (found != AllItems.end()) CurrentItemIdx = static_cast<int>(found - AllItems.begin());
    }
    // Kept between openings, so it may point past a list that has become shorter.
    CurrentItemIdx = std::clamp(CurrentItemIdx, 0, std::max(0, static_cast<int>(AllItems.size()) - 1));
    // The index has to be settled by now, as the page draws from it. An index of 7 with 3 weapons
    // has become 2, and an empty list gives 0.
    SwitchState(ChooseWeapon, false);
    BaseScreen::Show();
    return *this;
}

void UpgradeScreen::Close() {
    if (IsBusy) return;
    BaseScreen::Close();
}

// Reads the state back from the nodes instead of storing it, and gives -1 when no page is active.
int UpgradeScreen::ActiveState() const {
    const Node* pages[] = {&Controls.State1.GetNode(), &Controls.State2.GetNode(), &Controls.State3.GetNode(),
                           &Controls.State4.GetNode()};
    for (int i = 0; i < kStates; ++i) {
        if (pages[i]->IsActive()) return i;
    }
    return -1;
}

// Changes the page, then the buttons and titles around it. With animate, the content turns
// transparent first and fades in after everything has been set, so the swap itself is not seen.
void UpgradeScreen::SwitchState(int state, bool animate) {
    if (animate) Controls.CoreCG->SetAlpha(0);
    Node* pages[] = {&Controls.State1.GetNode(), &Controls.State2.GetNode(), &Controls.State3.GetNode(),
                     &Controls.State4.GetNode()};
    // The page that goes is switched off first, so that its exit never follows the next one's entry.
    for (int i = 0; i < kStates; ++i) {
        if (i != state) pages[i]->SetActive(false);
    }
    if (state >= 0 && state < kStates) pages[state]->SetActive(true);
    // Close and back exclude each other: the first page offers close, the later ones back.
    Controls.BtnCloseBottom.SetActive(state == ChooseWeapon);
    Controls.BtnBackBottom.SetActive(state != ChooseWeapon);
    switch (state) {
        case ChooseWeapon: Controls.SubTitle->SetText(Locale::select_weapon()); break;
        case ChooseChip: Controls.SubTitle->SetText(Locale::select_chip()); break;
        case LoadChip: Controls.SubTitle->SetText(""); break;
        // Reached by the result page, whose subtitle takes the colour of the fitted chip's
        // quality, or white when no chip is held.
        default: {
            const Color color = CurrentChip ? ChipColor(CurrentChip->Quality) : Colors::White;
            Controls.SubTitle->SetRichText(Locale::weapon_is_upgraded(Hex(color)));
            break;
        }
    }
    Controls.Title->SetText(state == Upgraded ? Locale::congratulation() : Locale::upgrades_screen_title());
    if (animate) Controls.CoreCG->FadeTo(1, kFadeSeconds).SetEase(Ease::OutCubic);
}

void UpgradeScreen::OnBackBottom() {
    if (IsBusy) return;
    switch (ActiveState()) {
        case ChooseChip: SwitchState(ChooseWeapon, true); break;
        case LoadChip: SwitchState(ChooseChip, true); break;
        case Upgraded:
            SwitchState(ChooseWeapon, true);
            // Keeps the index and redraws the cards, chips and stats from the current list.
            Controls.State1->SelectItem(-1, 0);
            break;
        default: break;
    }
}

// Leaves CurrentItemIdx alone, so a caller has to bring it back into range if the list got
// shorter.
void UpgradeScreen::ReloadItems() {
    AllItems.clear();
    for (const InventoryItemPtr& entry : Inventory().Items()) {
        if (IsUpgradable(*entry)) AllItems.push_back(entry);
    }
    // Highest MinLevel first, then highest Worth; full ties keep inventory order. Level 5 worth
    // 10, level 7 worth 3 and level 5 worth 20 come out as 7/3, 5/20, 5/10.
    std::ranges::stable_sort(AllItems, [](const InventoryItemPtr& a, const InventoryItemPtr& b) {
        if (a->Item->MinLevel != b->Item->MinLevel) return a->Item->MinLevel > b->Item->MinLevel;
        return a->Item->Worth > b->Item->Worth;
    });
}

// Accepts any index and answers null outside the list, which lets the carousel ask for neighbours
// beyond its ends.
InventoryItemPtr UpgradeScreen::GetItem(int i) const {
    if (i < 0 || i >= static_cast<int>(AllItems.size())) return nullptr;
    return AllItems[static_cast<size_t>(i)];
}

void UpgradeScreen::UpdateWeaponInfo(const std::vector<Handle<UpgradeInfoItem>>& infos,
                                     const ItemWeapon* weapon) const {
    // All rows are hidden first, because Init shows only those that are filled. Rows skipped below
    // for a weapon type therefore stay hidden and do not keep the last weapon's stats.
    for (const Handle<UpgradeInfoItem>& info : infos) info->GetNode().SetActive(false);
    if (!weapon || infos.size() < static_cast<size_t>(kStatRows)) return;
    const auto chips = [weapon](ChipTarget target) { return weapon->ChipUpdgradeCount(target); };
    const WeaponType type = weapon->Type;
    std::optional<std::string> damage;
    // Shotguns show damage per bullet and the bullet count: 12.5 with 8 bullets reads "12.5x8".
    // Other types leave this empty, and the row rounds the number itself.
    if (type == WeaponType::Shotgun) damage = fmt::format("{:.7g}x{}", weapon->DamageRaw(), weapon->BulletCount());
    infos[0]->Init(Locale::damage(), weapon->DamageRaw(), "icon-DAM", *this, chips(ChipTarget::Damage), damage);
    infos[1]->Init(Locale::capacity(), static_cast<float>(weapon->CapacityRaw()), "icon-CAP", *this,
                   chips(ChipTarget::Capacity));
    // Passes 0 chips, so this row never shows a plus.
    infos[2]->Init(Locale::reload_time(), weapon->ReloadTime(), "icon-Reload", *this, 0);
    if (type != WeaponType::Pistol && type != WeaponType::Rifle && type != WeaponType::Heavy) {
        infos[3]->Init(Locale::accuracy(), weapon->Accuracy(), "icon-ACC", *this, chips(ChipTarget::Accuracy));
    }
    if (type != WeaponType::Pistol) {
        infos[4]->Init(Locale::fire_rate(), weapon->FireRateRaw(), "icon-FR", *this, chips(ChipTarget::FireRate));
    }
}

void UpgradeScreen::ShowChip(const Chip& chip) {
    GameController().StartRoutine(ScreenManager->Screens.Popup->ShowChipInfo(chip));
}

UpgradeScreen::SpriteRef UpgradeScreen::ByQuality(const std::vector<SpriteRef>& sprites, ChipQuality quality) {
    // The quality value is the position in the list, so sprites must be ordered like the enum. A
    // quality past the end gives null.
    const auto index = static_cast<size_t>(quality);
    return index < sprites.size() ? sprites[index] : nullptr;
}

std::string UpgradeScreen::ChipTargetNameGet(ChipTarget target) {
    return ChipTexts::ChipTargetNameGet(target);
}

std::string UpgradeScreen::ChipQualityNameGet(ChipQuality quality) {
    return ChipTexts::ChipQualityNameGet(quality);
}

std::string UpgradeScreen::ChipWeaponGet(WeaponType type) {
    return ChipTexts::ChipWeaponGet(type);
}

Color UpgradeScreen::ChipColor(ChipQuality quality) {
    const std::vector<Color>& colors = GameController::Instance().ChipColors;
    const auto index = static_cast<size_t>(quality);
    // White stands in for a quality that has no configured colour.
    return index < colors.size() ? colors[index] : Colors::White;
}

std::string UpgradeScreen::Hex(const Color& color) {
    // Clamping keeps each channel within 0 to 255 and so at two digits. The colour (1, 0.5, 0)
    // becomes FF8000, without a leading #, which the rich text adds itself.
    const auto channel = [](float value) { return Round(Clamp01(value) * 255); };
    return fmt::format("{:02X}{:02X}{:02X}", channel(color.R), channel(color.G), channel(color.B));
}

}  // namespace tarnwick
