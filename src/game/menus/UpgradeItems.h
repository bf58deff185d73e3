#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/core/Inventory.h"
#include "game/ui/Controls.h"

namespace tarnwick {
namespace widgets {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace widgets
class UpgradeChipController;
class UpgradeScreen;

/// A weapon card of the upgrade screen's carousel: the weapon's name, its large preview and a mark for each chip
/// that it carries. The preview loads on the root object, so that a card hidden meanwhile still completes; a card
/// that shows another weapon by then keeps its own.
class UpgradeItemController : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> Label{this, "label"};
        Control<widgets::Image> Image{this, "Image"};
        ControlArray<widgets::Image> Upgrades{this, "upgrades"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// Without an item the card is hidden.
    void Init(const InventoryItemPtr& item);
    const InventoryItemPtr& Shown() const { return _shown; }

private:
    static Routine load(Handle<UpgradeItemController> card, InventoryItemPtr item);
    void SetMarks(const std::vector<Chip>& chips);

    InventoryItemPtr _shown;
};

/// One stat row of the upgrade screen: the stat's icon, its name and value in gold, and a "+" for each fitted chip
/// that raises it.
class UpgradeInfoItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> Image{this, "Image"};
        Control<widgets::Text> Text{this, "Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// `valueStr`, when given, is shown in place of `value`, which is otherwise rounded half to even. The icon is the
    /// one of the screen's StatIcons whose name contains `iconName`.
    void Init(std::string_view label, float value, std::string_view iconName, const UpgradeScreen& screen, int chips,
              std::optional<std::string> valueStr = std::nullopt);
};

/// A chip of the chip lists: its picture on its quality's background, a frame while it is the chosen one, and dimmed
/// and not tappable while it does not fit the weapon in the middle of the carousel.
class UpgradeChipItemController : public ControlsMonoBehavior {
public:
    /// Of a row that does not fit the current weapon.
    static constexpr float kUnfitAlpha = 0.3f;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> Button{this};
        Control<widgets::Image> Bg{this};
        Control<widgets::CanvasGroup> CG{this};
        Control<UpgradeChipController> Chip{this, "chip"};
        Control<widgets::Image> Selected{this, "selected"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    tarnwick::Chip Chip;

    void Init(const tarnwick::Chip& chip, const UpgradeScreen& screen,
              std::function<void(UpgradeChipItemController&)> onSelect);
    void UpdateState(const ItemWeapon* weapon);
    void SetSelected(bool value);
    bool IsSelected() const;
    bool Fits(const ItemWeapon* weapon) const { return weapon && Chip.WeaponType == weapon->Type; }

private:
    std::function<void(UpgradeChipItemController&)> onSelect;
};

}  // namespace tarnwick
