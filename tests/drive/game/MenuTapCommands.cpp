/// Taps on the menus' own rows: an arsenal card, a daily quest and a chip of the weapon upgrade.
#include "drive/Driver.h"
#include "engine/base/Text.h"
#include "engine/widgets/Inspection.h"
#include "game/core/GameController.h"
#include "game/menus/ArsenalItem.h"
#include "game/menus/ArsenalScreen.h"
#include "game/menus/DailyQuestItem.h"
#include "game/menus/UpgradeItems.h"
#include "game/menus/UpgradePages.h"
#include "game/menus/UpgradeScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick::drive {
namespace {

/// As "tap" does: a press and a release of the left button, or of the finger that stands in for it, where it shows,
/// once it shows (a list may still be fading in).
Json TapNode(Driver& driver, Node& node) {
    constexpr double kPatience = 3;
    const Handle<Node> target(&node);
    (void)driver.RunUntil(
        [&target] {
            try {
                return target && (widgets::ReachablePoint(*target), true);
            } catch (const Error&) {
                return false;
            }
        },
        kPatience);
    if (!target) throw Error("It went away");
    const Vector2 point = widgets::ReachablePoint(*target);
    driver.TapAt(point);
    return {{"at", {point.x, point.y}}};
}

Node& PartOf(Node& owner, const std::string& part) {
    if (part.empty()) return owner;
    const Handle<Node> found = owner.Find(part);
    if (!found) throw Error("It has no \"{}\"", part);
    return *found;
}

}  // namespace

/// tap_card ID [owned] [PART]: taps the arsenal card of that item (in the owned section of a consumables list with
/// "owned"), on its name unless a part such as "button buy" or "button select" is named.
DRIVER_COMMAND(tap_card) {
    const std::string id = arguments.Word();
    std::string part = arguments.Rest();
    const bool isOwnedSection = part.starts_with("owned");
    if (isOwnedSection) part = std::string(Trim(std::string_view(part).substr(5)));
    const Handle<GameController>& root = GameController::Existing();
    const Handle<ArsenalScreen> arsenal =
        root && root->ScreenManager ? root->ScreenManager->Screens.Arsenal.As<ArsenalScreen>() : nullptr;
    if (!arsenal || !arsenal->GetNode().IsActive()) throw Error("The arsenal is not open");
    for (ArsenalItem* card : arsenal->Cards()) {
        if (card->GetItem()->Id == id && card->ConsumablePlayerOwned() == isOwnedSection) {
            return TapNode(driver, PartOf(card->GetNode(), part.empty() ? "top left text" : part));
        }
    }
    throw Error("The open list has no card of {}", id);
}

/// tap_quest ID [PART]: taps the button of the daily-quests row or change card that shows the quest of that id.
DRIVER_COMMAND(tap_quest) {
    const int id = Round(arguments.Number());
    const std::string part = arguments.Rest();
    for (Node* node : driver.FindActive("daily_quest_item")) {
        const auto* row = node->FindComponent<DailyQuestItem>();
        if (row && row->Data.Id == id) return TapNode(driver, PartOf(*node, part.empty() ? "button" : part));
    }
    throw Error("No row shows the quest {}", id);
}

/// tap_chip CHIP: taps the row of the open chip page that shows that chip ("Assault Rare Capacity").
DRIVER_COMMAND(tap_chip) {
    const std::string name = arguments.Rest();
    const Handle<GameController>& root = GameController::Existing();
    const Handle<UpgradeScreen> upgrade =
        root && root->ScreenManager ? root->ScreenManager->Screens.Upgrade.As<UpgradeScreen>() : nullptr;
    if (!upgrade || !upgrade->GetNode().IsActive()) throw Error("The weapon upgrade is not open");
    const int page = upgrade->ActiveState();
    if (page != UpgradeScreen::ChooseChip && page != UpgradeScreen::LoadChip) throw Error("No chip page is shown");
    const UpgradeChipPage& chips = page == UpgradeScreen::ChooseChip
                                       ? static_cast<const UpgradeChipPage&>(*upgrade->Controls.State2)
                                       : static_cast<const UpgradeChipPage&>(*upgrade->Controls.State3);
    for (const Handle<UpgradeChipItemController>& row : chips.chipItems) {
        if (row && row->Chip.ToString() == name) return TapNode(driver, row->GetNode());
    }
    throw Error("The page shows no chip \"{}\"", name);
}

}  // namespace tarnwick::drive
