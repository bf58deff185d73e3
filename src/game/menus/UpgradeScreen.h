#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/render/Texture.h"
#include "game/core/Inventory.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {
namespace widgets {
class Button;
class CanvasGroup;
class Text;
}  // namespace widgets
class UpgradeInfoItem;
class UpgradeScreenState1;
class UpgradeScreenState2;
class UpgradeScreenState3;
class UpgradeScreenState4;

/// The weapon upgrade, `Screens.Upgrade`: fits the player's free chips into an owned weapon, at most five to a
/// weapon, each raising one stat. Four pages, one at a time: the weapon carousel, the chip choice, the chosen chip
/// with its price, and the result.
///
/// The arsenal opens it on one of its weapons. Nothing is changed here but through the backend: a fitted chip is
/// shown once the backend said "OK" and the player has been read from it again. While that runs the screen is busy,
/// and neither its close and back buttons nor the back key leave the page.
class UpgradeScreen : public BaseScreen {
public:
    using SpriteRef = assets::Ref<render::Sprite>;

    /// The pages, by index.
    enum State { ChooseWeapon = 0, ChooseChip = 1, LoadChip = 2, Upgraded = 3 };
    static constexpr int kStates = 4;
    /// Cards of the carousel, chip slots and stat rows of each page: the layout holds that many.
    static constexpr int kCards = 5, kChipSlots = 5, kStatRows = 5;
    static constexpr size_t kMostChips = 5;
    static constexpr float kFadeSeconds = 0.6f;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> CloseButton{this, "Core/close button"};
        Control<widgets::Text> Title{this, "Core/title"};
        Control<widgets::Text> SubTitle{this, "Core/sub title"};
        Control<widgets::Button> BtnCloseBottom{this, "Core/btn close bottom"};
        Control<widgets::Text> BtnCloseBottomLabel{this, "Core/btn close bottom/label"};
        Control<UpgradeScreenState1> State1{this, "Core/body/state1"};
        Control<UpgradeScreenState2> State2{this, "Core/body/state2"};
        Control<UpgradeScreenState3> State3{this, "Core/body/state3"};
        Control<UpgradeScreenState4> State4{this, "Core/body/state4"};
        Control<widgets::CanvasGroup> CoreCG{this, "Core"};
        Control<ButtonExtended> BtnBackBottom{this, "Core/btn back bottom"};
        Control<widgets::Text> BtnBackBottomLabel{this, "Core/btn back bottom/label"};
        /// Takes every press while a chip is being fitted.
        Control<Node> Blocker{this, "blocker"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The upgradable weapons that the player owns, in display order.
    std::vector<InventoryItemPtr> AllItems;
    /// The weapon in the middle of the carousel; kept between openings.
    int CurrentItemIdx = 0;
    std::optional<Chip> CurrentChip;
    /// A chip is being fitted.
    bool IsBusy = false;
    /// Authored. StatIcons are found by a part of their name, the others are by chip quality.
    std::vector<SpriteRef> StatIcons, ChipBG, ChipSelectedBG, ChipUpgradeButton;

    /// Null when the list is empty.
    ItemWeaponPtr CurrentWeapon() const;
    /// Fitted to the current weapon, in their stored order.
    std::vector<Chip> CurrentWeaponChips() const;
    /// The player's free chips, highest quality first; equals keep their order.
    std::vector<Chip> PlayerChips() const;
    /// Coins, then crystals, of fitting CurrentChip into the current weapon; none without either.
    std::array<int, 2> CurrentChipsUpgradePrices() const;
    bool PlayerHasEnoughToUpgrade() const;

    UpgradeScreen& Open(const ItemPtr& itemWeapon);
    /// Not while busy.
    void Close() override;
    bool CanBeClosedWithBackButton() const override { return !IsBusy; }
    void SwitchState(int state, bool animate);
    /// The page shown, or -1.
    int ActiveState() const;
    void ReloadItems();
    InventoryItemPtr GetItem(int i) const;
    void UpdateWeaponInfo(const std::vector<Handle<UpgradeInfoItem>>& infos, const ItemWeapon* weapon) const;
    /// The chip information popup, on the root object.
    void ShowChip(const Chip& chip);
    /// The sprite of one of the arrays by quality, or null.
    static SpriteRef ByQuality(const std::vector<SpriteRef>& sprites, ChipQuality quality);

    static std::string ChipTargetNameGet(ChipTarget target);
    static std::string ChipQualityNameGet(ChipQuality quality);
    static std::string ChipWeaponGet(WeaponType type);
    /// GameController.ChipColors of the quality, white for one it has none of.
    static Color ChipColor(ChipQuality quality);
    /// Six upper-case hexadecimal digits: red, green, blue.
    static std::string Hex(const Color& color);

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    void OnBackBottom();
};

}  // namespace tarnwick
