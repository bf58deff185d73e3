/*
 * Drives the weapon carousel that several pages share, and the first and last pages of the upgrade
 * flow. The current weapon index lives in the screen, not in a page, so a move changes the
 * screen's index and then redraws cards, chip slots, stats and arrows from it. Derived pages add
 * their own part through AfterSelect, which runs at the end of such a redraw. The screen handle
 * has to be set before any of this has an effect.
 */
#include "game/menus/UpgradePages.h"

#include <algorithm>
#include <cmath>

#include "engine/widgets/Widgets.h"
#include "game/locale/Locale.h"
#include "game/menus/UpgradeItems.h"
#include "game/menus/UpgradeScreen.h"
#include "game/ui/UpgradeChipController.h"

namespace tarnwick {

TARNWICK_COMPONENT(UpgradeScreenState1);
TARNWICK_COMPONENT(UpgradeScreenState4);

namespace {

/// The chip slots show the weapon's chips in their stored order, and an empty look past them.
void ShowChips(const std::vector<Handle<UpgradeChipController>>& slots, const std::vector<Chip>& chips) {
    // Every slot is initialised, so chips of the previous weapon do not linger. With 4 slots and 1
    // chip, slot 0 gets it and slots 1 to 3 get nullopt.
    for (size_t k = 0; k < slots.size(); ++k) {
        slots[k]->Init(k < chips.size() ? std::optional<Chip>(chips[k]) : std::nullopt);
    }
}

}  // namespace

// The carousel.

void UpgradeCarouselPage::OnCreate() {
    UpgradeCarouselControls& c = Carousel();
    c.BtnLeft->OnClick.Add(*this, [this] { SelectItem(-1, -1); });
    c.BtnRight->OnClick.Add(*this, [this] { SelectItem(-1, 1); });
    c.UpgradeButton->OnClick.Add(*this, [this] { OnUpgradeButton(); });
}

// Moves or just redraws: (-1, 1) steps right, (3, 0) jumps to entry 3, and (-1, 0) keeps the index
// and refreshes everything from it.
void UpgradeCarouselPage::SelectItem(int idx, int shift) {
    if (!screen || HoldsCarousel()) return;
    UpgradeScreen& s = *screen;
    if (idx != -1) s.CurrentItemIdx = idx;
    // Kept at 0 for an empty list, since std::clamp needs an upper bound no lower than its lower
    // one.
    const int last = std::max(0, static_cast<int>(s.AllItems.size()) - 1);
    s.CurrentItemIdx = std::clamp(s.CurrentItemIdx + shift, 0, last);

    UpgradeCarouselControls& c = Carousel();
    for (size_t i = 0; i < c.Items.size(); ++i) {
        // Cards past either end of the list get a null item and hide. If kCards is 5 and the index
        // is 0, the cards ask for entries -2 to 2, and the first two disappear.
        c.Items[i]->Init(s.GetItem(s.CurrentItemIdx - UpgradeScreen::kCards / 2 + static_cast<int>(i)));
    }
    ShowChips(c.UpgradesChips, s.CurrentWeaponChips());
    const ItemWeaponPtr weapon = s.CurrentWeapon();
    s.UpdateWeaponInfo(c.Info, weapon.get());
    c.BtnLeft->SetInteractable(s.CurrentItemIdx > 0);
    c.BtnRight->SetInteractable(s.CurrentItemIdx < last);
    AfterSelect();
}

// Time is cut into ten steps a second, rising to 1.1 at step 5 and falling again. At 0.35 s the
// step is 3 and the scale 1.06; at 0.85 s it is 8 and the scale 1.04.
float UpgradeCarouselPage::PulseScale(double seconds) {
    const int a = static_cast<int>(std::fmod(std::floor(seconds * 10), 10.0));
    return a <= 5 ? 1 + 0.1f * static_cast<float>(a) / 5 : 1.1f - 0.1f * static_cast<float>(a - 5) / 5;
}

void UpgradeCarouselPage::OnUpdate() {
    const float scale = PulseScale(GetClock().Time());
    Carousel().UpgradeButton->GetNode().SetLocalScale(Vector3(scale, scale, 1));
}

// Page 0: the weapon.

void UpgradeScreenState1::OnEnable() {
    UpgradeCarouselPage::OnEnable();
    if (!screen) return;
    Controls.UpgradesText->SetText(Locale::upgrades());
    Controls.UpgradeButtonLabel->SetText(Locale::upgrade());
    // Entering this page drops the chip chosen earlier, so a new pass starts without one.
    screen->CurrentChip.reset();
    SelectItem(-1, 0);
}

void UpgradeScreenState1::AfterSelect() {
    // Disabled without a weapon, or once the weapon carries kMostChips chips.
    Controls.UpgradeButton->SetInteractable(screen->CurrentWeapon() &&
                                            screen->CurrentWeaponChips().size() < UpgradeScreen::kMostChips);
}

void UpgradeScreenState1::OnUpgradeButton() {
    if (!screen || !Controls.UpgradeButton->IsInteractable()) return;
    screen->SwitchState(UpgradeScreen::ChooseChip, true);
}

// Page 3: the result.

void UpgradeScreenState4::OnEnable() {
    UpgradePage::OnEnable();
    if (!screen) return;
    UpgradeScreen& s = *screen;
    Controls.UpgradesText->SetText(Locale::upgrades());
    Controls.Item->Init(s.GetItem(s.CurrentItemIdx));
    ShowChips(Controls.UpgradesChips, s.CurrentWeaponChips());
    s.UpdateWeaponInfo(Controls.Info, s.CurrentWeapon().get());
    // The chosen chip is still held by the screen here and gives the label its target name and the
    // colour of the plus.
    if (s.CurrentChip) {
        Controls.UpgradeButtonLabel->SetRichText(
            fmt::format("{} <color=#{}>+</color>", UpgradeScreen::ChipTargetNameGet(s.CurrentChip->Target),
                        UpgradeScreen::Hex(UpgradeScreen::ChipColor(s.CurrentChip->Quality))));
    } else {
        Controls.UpgradeButtonLabel->SetText("");
    }
}

}  // namespace tarnwick
