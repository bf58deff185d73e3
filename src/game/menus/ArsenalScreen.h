#pragma once

#include <map>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Pointer.h"
#include "game/core/Inventory.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/Soon.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {
namespace widgets {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace widgets
class ArsenalItem;
class ArsenalTabButton;
class CharacterEquipper;
class SrollRectHolder;

TARNWICK_ENUM(ArsenalTopType, Weapon, Consumables, Clothes, League, Items, Pets);
TARNWICK_ENUM(ArsenalMiddleType, WeaponMelee, WeaponLight, WeaponMain, WeaponHeavy, WeaponSpecial, ConsumablesThrown,
              ConsumablesRefreshment, ConsumablesBuff, ClothesSkins, ClothesArmor, ClothesCloak, ClothesBoot,
              ClothesMask, LeagueSkin, LeagueSkinWeapon, LeagueHat, LeagueEffect, ItemsGadgets, ItemsCraft, PetsPets,
              PetsEggs);

/// The item shop and loadout, `Screens.Arsenal`: a top tab (weapons, consumables, clothes) and a sub-tab choose a
/// list of cards; the selected card's item is described beside the list and worn by the turning hero.
///
/// Purchases and slot changes go to the backend and are mirrored in the local player only once it agreed. One of
/// them at a time: taps on buy or select while one is under way are ignored.
class ArsenalScreen : public BaseScreen {
public:
    using TopType = ArsenalTopType;
    using MiddleType = ArsenalMiddleType;
    using SpriteRef = assets::Ref<render::Sprite>;
    /// The width of a cell of the card list.
    static constexpr float kCellWidth = 251;

    struct MiddleTypeTitle {
        MiddleType Type{};
        std::string Title;
        std::string IconName;
        SoonDirection Soon = SoonDirection::None;
    };
    struct TopTypeTitle {
        std::string Title;
        std::vector<MiddleTypeTitle> Middle;
        TopType Top{};
        SpriteRef Sprite;
        int DefaultIndex = 0;
    };

    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> Header{this, "header"};
        Control<ButtonExtended> BackButton{this, "back button"};
        Control<widgets::Text> BackButtonLabel{this, "back button/label"};
        Control<SrollRectHolder> ItemHolder{this, "items/items area/Scroll View/Viewport/Content"};
        Control<widgets::Text> ItemDescName{this, "items/items area/item description/name"};
        ControlArray<ArsenalTabButton> TopButtons{this, "top buttons"};
        ControlArray<ArsenalTabButton> MiddleButtons{this, "middle buttons"};
        Control<widgets::RawImage> ModelRawImage{this, "RawImage2"};
        Control<widgets::Button> CloseButton{this, "close button"};
        Control<widgets::Text> NavmapText{this, "navmap text"};
        Control<widgets::Text> DescLevel{this, "items/items area/item description/level text"};
        Control<Node> DescHolder{this, "items/items area/item description/desc holder"};
        Control<Node> ItemDescriptionUpgrades{this, "items/items area/item description/upgrades"};
        ControlArray<widgets::Image> ItemDescriptionChips{this, "items/items area/item description/upgrades/chips"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    TemplateRef ItemPrefab, ItemDescPrefab, ItemEmptyPrefab;
    /// The preview figure with its camera ("figure", "camera"), made at the first Init when Equipper is not set.
    TemplateRef HeroPrefab;
    /// Of the preview figure; optional.
    Handle<CharacterEquipper> Equipper;
    /// Renders the preview figure into ModelRawImage; optional.
    Handle<render::Camera> ModelCamera;
    SpriteRef CoinSprite, GemSprite;
    std::vector<SpriteRef> ButtonSprites, InfoSprites, BulletSprites;
    /// Degrees that a drag across the whole preview turns the figure.
    float DragDegrees = 360;

    ItemPtr selectedItem;
    bool consumablePlayerOwned = false;
    TopTypeTitle selectedTop;
    MiddleTypeTitle selectedMiddle;
    InventoryItemPtr userItem;

    tarnwick::Inventory& inventory() const { return Inventory(); }

    BaseScreen& Show() override;
    void Init();
    void OnTopChanged(const TopTypeTitle& top);
    Routine OnMiddleChanged(TopTypeTitle top, MiddleTypeTitle middle);
    int PopulateWeapons(MiddleType middle);
    int PopulateConsumablesThrown(MiddleType middle);
    int PopulateConsumables(MiddleType middle);
    int PopulateClothes(MiddleType middle);
    int PopulateSkins(MiddleType middle);
    Routine loadImages();
    void OnItemSelected(const ItemPtr& itemDesc, bool isPlayerOwned);
    void DrawItemDescription();
    void UpdateState();
    /// The one sprite of ButtonSprites whose name contains `name`.
    SpriteRef GetSprite(std::string_view name) const;
    void OnBuyItem(const ItemPtr& item);
    void OnEquipChangeItem(const ItemPtr& item);
    Routine buyItemAsync(ItemPtr item);
    Routine equipChangeItemAsync(ItemPtr item);
    /// A purchase or a slot change has been sent and not yet answered.
    bool IsBusy() const { return _isBusy; }
    /// The cards of the open list, in order.
    std::vector<ArsenalItem*> Cards() const;
    /// Turns the preview figure about its vertical axis.
    void RotateModel(float degrees);

    /// In display order, without the sub-tabs' soon marks' effects.
    static std::vector<TopTypeTitle> TabTable();
    /// Ascending MinLevel, then coins-only before crystal-priced, then ascending Worth; ties keep their order.
    static void SortForShop(std::vector<ItemPtr>& items);
    /// The catalogue item that a pack gives; throws unless exactly one has its ItemId.
    static ItemPtr PackItem(const ItemPack& pack);

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    /// Holds the screen busy for one request's life, also when its routine is stopped.
    struct BusyScope {
        explicit BusyScope(bool& flag) : _flag(flag) { _flag = true; }
        ~BusyScope() { _flag = false; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        bool& _flag;
    };

    void ClearList();
    /// Cards for `items`, numbered on from `number`, then returns the next number.
    int AddCards(const std::vector<ItemPtr>& items, int number, bool isPlayerOwned);
    void FinishList();
    void DrawDescriptionHeader();
    void drawWeaponDescriptionItem(std::string_view label, const std::function<float(const ItemWeapon&)>& func,
                                   std::string_view typeSpriteName, bool inverseComparison,
                                   std::optional<std::string> valueString = std::nullopt,
                                   std::optional<ChipTarget> chipTarget = std::nullopt, bool ignoreComparison = false);
    template <class T>
    void drawDescriptionItem(std::string_view label, const std::function<float(const T&)>& func,
                             std::string_view typeSpriteName, bool inverseComparison,
                             std::optional<std::string> valueString, bool ignoreComparison, int pluses);
    void drawDescriptionItem(std::string_view label, const std::string& value, const SpriteRef& typeSprite,
                             const SpriteRef& compareSprite, int pluses);
    SpriteRef InfoSprite(std::string_view name) const;

    std::map<TopType, TopTypeTitle> _map;
    std::shared_ptr<render::RenderTexture> _target;
    bool _isBusy = false;
};

}  // namespace tarnwick

namespace tarnwick {

/// On the preview picture: a drag sideways turns the arsenal's figure.
class ArsenalModelDrag : public Component, public widgets::IDragHandler {
public:
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const widgets::PointerEvent& event) override;
};

}  // namespace tarnwick
