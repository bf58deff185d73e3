#pragma once

#include "engine/render/Texture.h"
#include "engine/widgets/Pointer.h"
#include "game/core/Inventory.h"
#include "game/ui/Controls.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {
namespace widgets {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace widgets
class ArsenalScreen;

/// One item of an arsenal list: its picture and name, its price or level lock, the chips on the player's copy, and
/// buy, select (equip) and upgrade buttons that act only while the card is selected.
class ArsenalItem : public ControlsMonoBehavior, public widgets::IHoverHandler, public widgets::IPressHandler {
public:
    using SpriteRef = assets::Ref<render::Sprite>;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Toggle> Toggle{this, "."};
        Control<widgets::Image> BackActive{this, "back active"};
        Control<widgets::Image> ItemImage{this, "item image"};
        Control<widgets::Text> TopLeftText{this, "top left text"};
        Control<ButtonExtended> ButtonBuy{this, "button buy"};
        Control<widgets::Text> ButtonBuyLabel{this, "button buy/label"};
        Control<widgets::Image> BottomImage{this, "bottom/image"};
        Control<widgets::Text> BottomText{this, "bottom/text"};
        Control<Node> Stars{this, "stars"};
        Control<widgets::Text> BottomLeftText{this, "bottom left text"};
        Control<Node> Bottom{this, "bottom"};
        Control<widgets::Button> ButtonSelect{this, "button select"};
        Control<widgets::Text> ButtonSelectLabel{this, "button select/label"};
        Control<widgets::Image> BulletImage{this, "bullet image"};
        Control<ButtonExtended> ButtonUpgrade{this, "button upgrade"};
        Control<widgets::Text> ButtonUpgradeLabel{this, "button upgrade/label"};
        ControlArray<widgets::Image> Upgrades{this, "upgrades"};
        /// The frame around the selected card.
        OptionalControl<Node> SelectedFrame{this, "selected frame"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// Normal, selected, locked, locked and selected.
    std::vector<SpriteRef> BackSprites;
    /// The colour of the level line of a locked item.
    Color LockedColor{1.0f, 0.35f, 0.3f};

    const ItemPtr& GetItem() const { return item; }
    bool ConsumablePlayerOwned() const { return consumablePlayerOwned; }
    bool IsSelected() const;
    bool IsEquipped() const;
    bool IsInInventory() const;
    /// The player's level is below the item's.
    bool IsLocked() const;
    /// Grenades and consumables, packs included: owned in numbers, and sold again however many the player has.
    static bool IsStackable(const Item& item);

    void Init(ItemPtr shown, ArsenalScreen& screen, int number, bool isPlayerOwned);
    void UpdateState();
    Routine loadImage();

    void OnPointerEnter(const widgets::PointerEvent& event) override;
    void OnPointerDown(const widgets::PointerEvent& event) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;

private:
    void Choose();
    void OpenUpgrade();

    Handle<ArsenalScreen> arsenalController;
    ItemPtr item;
    bool consumablePlayerOwned = false;
};

}  // namespace tarnwick
