#pragma once

#include <optional>
#include <vector>

#include "engine/base/Tween.h"
#include "engine/scene/Template.h"
#include "game/backend/PlayerRecords.h"
#include "game/ui/Controls.h"

/// The four pages of the upgrade screen. The first three share the weapon carousel with its chip slots and stat
/// rows; the two chip pages share the chip list, its scrolling and the tooltip.
namespace tarnwick {
namespace widgets {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace widgets
class ItemWeapon;
class UpgradeChipController;
class UpgradeChipItemController;
class UpgradeInfoItem;
class UpgradeItemController;
class UpgradeScreen;

/// A page of the upgrade screen. Its screen is set when the screen opens, before the page is first shown.
class UpgradePage : public ControlsMonoBehavior {
public:
    Handle<UpgradeScreen> screen;
};

/// What the carousel pages have in common, at the same paths on each.
struct UpgradeCarouselControls : ControlsRecord {
    ControlArray<UpgradeInfoItem> Info{this, "info"};
    Control<widgets::Text> UpgradesText{this, "upgrades/Text"};
    ControlArray<UpgradeChipController> UpgradesChips{this, "upgrades/grid"};
    Control<widgets::Button> UpgradeButton{this, "upgrade button"};
    ControlArray<UpgradeItemController> Items{this, "items"};
    Control<widgets::Button> BtnLeft{this, "btn left"};
    Control<widgets::Button> BtnRight{this, "btn right"};
    Control<widgets::Text> UpgradeButtonLabel{this, "upgrade button/label"};
};

/// A page with the weapon carousel: five cards with the current weapon in the middle, its chips and its stats. The
/// action button pulses, one beat a second.
class UpgradeCarouselPage : public UpgradePage {
public:
    /// `idx`, unless it is -1, becomes the current weapon; then the carousel moves by `shift`, within the list.
    void SelectItem(int idx, int shift);
    virtual UpgradeCarouselControls& Carousel() = 0;
    /// The scale of the action button at `seconds` on the clock.
    static float PulseScale(double seconds);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    virtual void OnUpgradeButton() = 0;
    /// Page 2 stands still while a chip is being fitted.
    virtual bool HoldsCarousel() const { return false; }
    /// What a page adds to a carousel move.
    virtual void AfterSelect() {}
};

class UpgradeScreenState1 : public UpgradeCarouselPage {
public:
    struct ControlsClass : UpgradeCarouselControls {
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }
    UpgradeCarouselControls& Carousel() override { return Controls; }

protected:
    void OnEnable() override;
    void OnUpgradeButton() override;
    void AfterSelect() override;
};

/// The controls of both chip pages.
struct UpgradeChipControls : UpgradeCarouselControls {
    Control<Node> ChipItemsHolder{this, "chip scroll/Viewport/Content"};
    Control<widgets::Button> ChipScrollBtnUp{this, "chip scroll/btn up"};
    Control<widgets::Button> ChipScrollBtnDown{this, "chip scroll/btn down"};
    Control<widgets::Image> UpgradeButtonImgRight{this, "upgrade button/img right"};
    Control<Node> Tooltip{this, "tooltip"};
};

/// A page with the list of chips under the carousel. Rows live for one visit: every entry makes them anew. A tap on
/// a row chooses its chip and shows the tooltip above it for a while.
class UpgradeChipPage : public UpgradeCarouselPage {
public:
    /// One step of the list, the height of a row.
    static constexpr float kRowStep = 114;
    static constexpr float kScrollSeconds = 0.5f;
    static constexpr float kTooltipAbove = 25;
    static constexpr double kTooltipSeconds = 2;
    static constexpr float kTooltipFadeSeconds = 0.5f;

    /// The template of a row, an UpgradeChipItemController.
    TemplateRef ChipItemPrefab;
    std::vector<Handle<UpgradeChipItemController>> chipItems;
    std::optional<Tween> tooltipTween;
    RoutineHandle tooltipCoroutine;

    virtual UpgradeChipControls& Chips() = 0;
    virtual void OnChipItemSelected(UpgradeChipItemController& row, bool showTooltip) = 0;
    void ChipScrollMove(float shift);
    /// The row of `chip`, or null.
    UpgradeChipItemController* RowOf(const std::optional<Chip>& chip) const;

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnDisable() override;
    void AfterSelect() override;

    /// Chips of a row of the list.
    virtual int Columns() const = 0;
    /// Only chips that fit the current weapon.
    virtual bool ListsOnlyFitting() const = 0;
    /// Makes the rows anew for the current weapon.
    void BuildRows();
    /// Scrolls the list so that the row of chip `index` is at its top.
    void ScrollTo(size_t index);
    void ShowTooltip(UpgradeChipItemController& row);
    /// Only `row`, if any, looks chosen.
    void MarkSelected(const UpgradeChipItemController* row);
    /// The carousel's own part, without the rows.
    virtual void AfterRowsUpdated() {}

private:
    Routine hideTooltip();
    /// The weapon type that the rows were made for.
    std::optional<WeaponType> _rowsFor;
};

/// Chooses one of all the free chips.
class UpgradeScreenState2 : public UpgradeChipPage {
public:
    static constexpr std::string_view kPromptColor = "F2C407";

    struct ControlsClass : UpgradeChipControls {
        Control<widgets::Text> NoChipsLabel{this, "chip scroll/no chips label"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }
    UpgradeCarouselControls& Carousel() override { return Controls; }
    UpgradeChipControls& Chips() override { return Controls; }

    Handle<UpgradeChipItemController> currentChipController;

    void OnChipItemSelected(UpgradeChipItemController& row, bool showTooltip) override;

protected:
    void OnEnable() override;
    void OnUpgradeButton() override;
    void AfterRowsUpdated() override;
    int Columns() const override { return 3; }
    bool ListsOnlyFitting() const override { return false; }

private:
    /// The chosen row's look, without the tooltip.
    void Choose(UpgradeChipItemController& row);
};

/// Shows the chosen chip with its price, and fits it into the weapon.
class UpgradeScreenState3 : public UpgradeChipPage {
public:
    struct ControlsClass : UpgradeChipControls {
        Control<widgets::Text> ChipTitle{this, "chip title"};
        Control<UpgradeChipController> Chip{this, "chip"};
        Control<widgets::Text> ChipInfo{this, "chip info"};
        Control<widgets::Image> UpgradeButtonImgLeft{this, "upgrade button/img left"};
        Control<widgets::Image> UpgradeButtonCoin{this, "upgrade button/img right/coin"};
        Control<widgets::Image> UpgradeButtonCrystal{this, "upgrade button/img right/crystal"};
        Control<widgets::Button> UpgradeButtonPlus{this, "upgrade button/plus"};
        Control<widgets::Text> ChipsTitle{this, "chips title"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }
    UpgradeCarouselControls& Carousel() override { return Controls; }
    UpgradeChipControls& Chips() override { return Controls; }

    void OnChipItemSelected(UpgradeChipItemController& row, bool showTooltip) override;
    /// Asks the backend to fit the chosen chip, and shows the result once the player has been read again.
    Routine upgrade();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpgradeButton() override;
    bool HoldsCarousel() const override;
    void AfterRowsUpdated() override;
    int Columns() const override { return 2; }
    bool ListsOnlyFitting() const override { return true; }

private:
    /// No chip is chosen: the price and the chip's details are empty.
    void ShowNoChip();
};

/// The result: the weapon with its new chip.
class UpgradeScreenState4 : public UpgradePage {
public:
    struct ControlsClass : ControlsRecord {
        ControlArray<UpgradeInfoItem> Info{this, "info"};
        Control<widgets::Text> UpgradesText{this, "upgrades/Text"};
        ControlArray<UpgradeChipController> UpgradesChips{this, "upgrades/grid"};
        Control<UpgradeItemController> Item{this, "item"};
        Control<widgets::Text> UpgradeButtonLabel{this, "upgrade button/label"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

protected:
    void OnEnable() override;
};

}  // namespace tarnwick
