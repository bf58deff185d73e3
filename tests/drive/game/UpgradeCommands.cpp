/*
 * Takes the weapon upgrade through its pages the way a player would, up to the page asked for.
 * Each page builds on what the one before it left behind: the host gets the chips, the player is
 * read again, the screen opens on the rifle, a chip is chosen, its price is shown and then it is
 * fitted. So a later page is reached only by way of the earlier ones, with a frame run after each
 * change of page. Work that goes to the host runs as a routine and is waited for before the next
 * step starts.
 */
#include "drive/game/UpgradeCommands.h"

#include "drive/game/CatalogueCommands.h"
#include "drive/game/ScreenCommands.h"
#include "engine/widgets/Widgets.h"
#include "game/core/GameController.h"
#include "game/menus/UpgradeItems.h"
#include "game/menus/UpgradePages.h"
#include "game/menus/UpgradeScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick::drive {
namespace {

/// Chips of every quality, most of them for the assault rifle, as a player has them after a few chests.
const Chip kChips[] = {
    {WeaponType::Assault, ChipQuality::Epic, ChipTarget::Capacity},
    {WeaponType::Assault, ChipQuality::Rare, ChipTarget::Accuracy},
    {WeaponType::Assault, ChipQuality::Unique, ChipTarget::FireRate},
    {WeaponType::Pistol, ChipQuality::Rare, ChipTarget::Damage},
    {WeaponType::Shotgun, ChipQuality::Rare, ChipTarget::Accuracy},
};

// Waits for the end of the routine, not for its success: the predicate asks only whether it is
// done. A caller that depends on the outcome has to look at the result itself.
void Await(Driver& driver, const RoutineHandle& routine, std::string_view what) {
    driver.AwaitAnswer([&routine] { return routine.IsDone(); }, 30, fmt::format("{} took too long", what));
}

}  // namespace

void ShowUpgrade(Driver& driver, int page) {
    GameController& root = GameController::Instance();
    if (!root.Client || !root.Character) throw Error("Nobody is signed in: run \"signin\" first");
    LoadCatalogue(driver);
    // One chip at a time, and the player is read only after the last, so that the inventory used
    // below already holds them. Each call of this function asks for the whole set again.
    for (const Chip& chip : kChips) Await(driver, root.StartRoutine(root.Client->ChipAdd(chip)), "A chip");
    Await(driver, root.StartRoutine(root.LoadUser(true)), "The player");

    UpgradeScreen& upgrade = *Manager().Screens.Upgrade.As<UpgradeScreen>();
    // The assault rifle shows all five stat rows, the longest texts of the page.
    const InventoryItemPtr rifle = root.Character->Inventory.ItemById("av_1");
    upgrade.Open(rifle ? rifle->Item : nullptr);
    driver.RunFrame();
    if (page == UpgradeScreen::ChooseWeapon) return;

    upgrade.SwitchState(UpgradeScreen::ChooseChip, false);
    driver.RunFrame();
    UpgradeScreenState2& chips = *upgrade.Controls.State2;
    for (const Handle<UpgradeChipItemController>& row : chips.chipItems) {
        // Empty rows and chips for other weapons are passed over, and the first that fits is
        // enough.
        if (row && row->Fits(upgrade.CurrentWeapon().get())) {
            chips.OnChipItemSelected(*row, true);
            break;
        }
    }
    if (page == UpgradeScreen::ChooseChip) return;

    upgrade.SwitchState(UpgradeScreen::LoadChip, false);
    driver.RunFrame();
    if (page == UpgradeScreen::LoadChip) return;

    const RoutineHandle fitting = upgrade.Controls.State3->StartRoutine(upgrade.Controls.State3->upgrade());
    Await(driver, fitting, "The fitting");
    // A finished routine does not tell whether the chip went in. The page that the screen is on
    // now does.
    if (upgrade.ActiveState() != UpgradeScreen::Upgraded) throw Error("The chip was not fitted");
}

/// upgrade [0-3]: the weapon upgrade on the assault rifle, at that page (ShowUpgrade).
DRIVER_COMMAND(upgrade) {
    // No argument, or one that is not a number, means page 0.
    const int page = ParseInt(arguments.Rest()).value_or(0);
    ShowUpgrade(driver, page);
    driver.RunFrame();
    UpgradeScreen& upgrade = *Manager().Screens.Upgrade.As<UpgradeScreen>();
    return {{"page", upgrade.ActiveState()}, {"weapons", upgrade.AllItems.size()}};
}

}  // namespace tarnwick::drive
