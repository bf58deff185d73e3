/*
 * Runs the arsenal screen from tab choice to card list to preview. Show calls Init, which builds
 * the top tabs and the preview figure, then opens the weapon tab. OnTopChanged sets up the
 * sub-tabs and starts OnMiddleChanged for the default one, which empties the list, fills it
 * through a Populate method and scrolls to what the player owns. The first card made selects
 * itself through OnItemSelected, which stores the selection, redraws the description and dresses
 * the figure. Pictures load afterwards, one card at a time, and OnDisable drops the selection and
 * the busy flag.
 */
#include "game/menus/ArsenalScreen.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/CharacterEquipper.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Format.h"
#include "game/locale/Locale.h"
#include "game/menus/ArsenalItem.h"
#include "game/menus/ArsenalTabButton.h"
#include "game/ui/widgets/ScrollLists.h"

namespace tarnwick {

TARNWICK_COMPONENT(ArsenalScreen);
TARNWICK_COMPONENT(ArsenalModelDrag);

namespace {

// Both the size of the preview texture and the width against which ArsenalModelDrag measures a
// drag.
constexpr glm::ivec2 kTargetSize{1285, 724};

bool IsShopItem(const Item& item) {
    return !item.DoNotShowInShop;
}

template <class T>
std::vector<ItemPtr> Select(const std::vector<std::shared_ptr<T>>& items, const std::function<bool(const T&)>& test) {
    std::vector<ItemPtr> selected;
    for (const auto& item : items) {
        // Null entries and items kept out of the shop are dropped before the test runs. Catalogue
        // order is kept, which decides ties in the later stable sort.
        if (item && IsShopItem(*item) && test(*item)) selected.push_back(item);
    }
    return selected;
}

}  // namespace

void ArsenalScreen::Describe(FieldTable& fields) {
    BaseScreen::Describe(fields);
    fields("ItemPrefab", ItemPrefab);
    fields("ItemDescPrefab", ItemDescPrefab);
    fields("ItemEmptyPrefab", ItemEmptyPrefab);
    fields("HeroPrefab", HeroPrefab);
    fields("Equipper", Equipper);
    fields("ModelCamera", ModelCamera);
    fields("CoinSprite", CoinSprite);
    fields("GemSprite", GemSprite);
    fields("ButtonSprites", ButtonSprites);
    fields("InfoSprites", InfoSprites);
    fields("BulletSprites", BulletSprites);
    fields("DragDegrees", DragDegrees);
}

// The titles are copied from the locale at the time of the call. Init asks for a new table on each
// Show, so the tabs take up the language then in force.
std::vector<ArsenalScreen::TopTypeTitle> ArsenalScreen::TabTable() {
    return {
        {Locale::weapons(),
         {{MiddleType::WeaponMelee, Locale::melee(), "icon-melee"},
          {MiddleType::WeaponLight, Locale::light(), "icon-light"},
          {MiddleType::WeaponMain, Locale::main(), "icon-main"},
          {MiddleType::WeaponHeavy, Locale::heavy(), "icon-heavy"},
          {MiddleType::WeaponSpecial, Locale::special(), "icon-special"}},
         TopType::Weapon},
        {Locale::consumables(),
         {{MiddleType::ConsumablesThrown, Locale::throwns(), "icon-granage"},
          {MiddleType::ConsumablesRefreshment, Locale::refreshments(), "icon-medic"},
          {MiddleType::ConsumablesBuff, Locale::buffs(), "", SoonDirection::Right}},
         TopType::Consumables},
        // Armour first, although skins have the lower value.
        {Locale::clothes(),
         {{MiddleType::ClothesArmor, Locale::armor(), "icon-armor"},
          {MiddleType::ClothesSkins, Locale::skins(), "icon-skins"}},
         TopType::Clothes},
    };
}

ArsenalScreen::SpriteRef ArsenalScreen::GetSprite(std::string_view name) const {
    SpriteRef found;
    for (const SpriteRef& sprite : ButtonSprites) {
        // The name only has to be contained in the sprite's name. The search runs on after a hit
        // so that a second match is reported rather than settled by list order.
        if (!sprite || sprite->Name.find(name) == std::string::npos) continue;
        if (found) throw Error("More than one tab picture is named {}", name);
        found = sprite;
    }
    if (!found) throw Error("No tab picture is named {}", name);
    return found;
}

BaseScreen& ArsenalScreen::Show() {
    SetAsShown();
    // This comes before the tabs are filled, because OnTopChanged gives up while the node is
    // inactive.
    BaseScreen& shown = BaseScreen::Show();
    Controls.Header->SetText(Locale::arsenal());
    Init();
    if (selectedItem) OnItemSelected(selectedItem, false);
    // Button 0 belongs to Weapon, the lowest key of _map. It is switched on silently, since the
    // next line opens that tab itself and a notification would fill the list twice.
    Controls.TopButtons[0]->Controls.Toggle->SetIsOn(true, widgets::Notify::No);
    OnTopChanged(_map.at(TopType::Weapon));
    OnPhysicsStep();
    return shown;
}

void ArsenalScreen::OnEnable() {
    BaseScreen::OnEnable();
    InitExecute([this] {
        Controls.BackButton->OnClick.Add(*this, [this] { Close(); });
        Controls.CloseButton->OnClick.Add(*this, [this] { Close(); });
    });
}

void ArsenalScreen::OnDisable() {
    // The routines stop with the screen: nothing they sent is mirrored, and the next tap may start anew.
    selectedItem = nullptr;
    _isBusy = false;
    // The preview is filmed only while it can be seen.
    if (ModelCamera) ModelCamera->SetEnabled(false);
    BaseScreen::OnDisable();
}

void ArsenalScreen::Init() {
    _map.clear();
    for (TopTypeTitle& top : TabTable()) {
        // Indexed by the value of TopType, so the order must follow the enum: Weapon 0,
        // Consumables 1, Clothes 2. A further top tab in TabTable needs an entry here too.
        static constexpr std::string_view kPictures[] = {"weapon", "consumables", "clothes"};
        top.Sprite = GetSprite(kPictures[static_cast<int>(top.Top)]);
        _map[top.Top] = std::move(top);
    }
    size_t index = 0;
    // The map runs in enum order, and that order, not the table's, decides which button a tab
    // gets. Tabs beyond the available buttons are left out.
    for (const auto& [type, top] : _map) {
        if (index >= Controls.TopButtons.size()) break;
        ArsenalTabButton& button = *Controls.TopButtons[index++];
        button.Controls.TitleText->SetText(top.Title);
        // The picture sits beside the title, on the tab's face.
        button.Controls.Image->SetSprite(top.Sprite);
        button.Controls.Image.SetActive(true);
        button.Controls.IconText.SetActive(false);
        // Init runs on each Show, so the earlier listeners are removed first; otherwise one tap
        // would open the tab several times.
        button.Controls.Toggle->OnValueChanged.Clear();
        // The listener keeps the key and looks the entry up when pressed, because Init empties and
        // refills _map.
        button.Controls.Toggle->OnValueChanged.Add(*this, [this, topType = type](bool isOn) {
            if (isOn) OnTopChanged(_map.at(topType));
        });
    }
    // The figure is made once and kept in Equipper, so later calls skip this. The template must
    // contain nodes named "figure" and "camera".
    if (!Equipper && HeroPrefab) {
        Node& hero = GetWorld().Instantiate(HeroPrefab);
        Equipper = hero.Find("figure")->FindComponent<CharacterEquipper>();
        ModelCamera = hero.Find("camera")->FindComponent<render::Camera>();
    }
    // OnDisable switches the camera off, so each Init has to switch it on again.
    if (ModelCamera) ModelCamera->SetEnabled(true);
    // The texture is created only for a camera that has no target yet, and is then reused on later
    // visits.
    if (ModelCamera && !ModelCamera->TargetTexture) {
        _target = render::RenderTexture::Create(kTargetSize.x, kTargetSize.y);
        ModelCamera->TargetTexture = _target;
        Controls.ModelRawImage->SetTexture(_target);
        Controls.ModelRawImage->SetEnabled(true);
    }
}

void ArsenalScreen::OnTopChanged(const TopTypeTitle& top) {
    if (!GetNode().IsActiveInHierarchy()) return;
    selectedTop = top;
    // On the weapon tab the figure's hands are emptied, and the selected card then supplies the
    // weapon. On the other tabs it holds the most expensive weapon the player has equipped.
    if (Equipper) {
        if (top.Top == TopType::Weapon) {
            Equipper->UnEquipWeapon();
        } else if (const InventoryItemPtr weapon = inventory().MostExpensiveEquippedWeapon()) {
            Equipper->EquipWeapon(weapon->Item->Id);
        }
    }
    ClearList();
    for (size_t i = 0; i < Controls.MiddleButtons.size(); ++i) {
        ArsenalTabButton& button = *Controls.MiddleButtons[i];
        const bool hasTab = i < top.Middle.size();
        button.GetNode().SetActive(hasTab);
        widgets::Toggle& toggle = *button.Controls.Toggle;
        // The buttons are shared by the top tabs. The old listeners go before the toggles are
        // changed, so none can fill the list for the tab being left.
        toggle.OnValueChanged.Clear();
        SpriteRef icon;
        if (hasTab) {
            for (const SpriteRef& sprite : ButtonSprites) {
                // Unlike GetSprite, this needs the exact name and accepts that there is none; the
                // button then goes without a picture.
                if (sprite && sprite->Name == top.Middle[i].IconName) {
                    icon = sprite;
                    break;
                }
            }
        }
        button.Controls.Image->SetSprite(icon);
        button.Controls.Image.SetActive(icon != nullptr);
        button.Controls.IconText.SetActive(icon == nullptr);
        if (!hasTab) continue;
        const MiddleTypeTitle& middle = top.Middle[i];
        if (static_cast<int>(i) == top.DefaultIndex) {
            // The routine is started by hand and the toggle set silently, so the default list is
            // requested once.
            toggle.SetIsOn(true, widgets::Notify::No);
            StartRoutine(OnMiddleChanged(top, middle));
        } else {
            toggle.SetIsOn(false, widgets::Notify::No);
        }
        button.Controls.TitleText->SetText(middle.Title);
        button.Controls.IconText->SetText("");
        // The listener holds its own copies of both entries, so it does not depend on _map staying
        // unchanged.
        toggle.OnValueChanged.Add(*this, [this, top, middle](bool isOn) {
            if (isOn) StartRoutine(OnMiddleChanged(top, middle));
        });
        Node& face = button.Controls.Bg2->GetNode();
        // A mark left by another top tab must be removed again. The third button is the marked
        // buffs tab under Consumables but the main weapons under Weapon, where it has to be
        // selectable.
        SoonButton* soon = face.FindComponent<SoonButton>();
        if (middle.Soon != SoonDirection::None) {
            SoonButton& added = soon ? *soon : face.AddComponent<SoonButton>();
            added.Direction = middle.Soon;
            toggle.SetEnabled(false);
        } else {
            if (soon) soon->DestroyComponent();
            toggle.SetEnabled(true);
        }
    }
    // The default toggle is set once more after the loop has switched the others, so that it ends
    // up on.
    if (static_cast<size_t>(top.DefaultIndex) < Controls.MiddleButtons.size()) {
        Controls.MiddleButtons[top.DefaultIndex]->Controls.Toggle->SetIsOn(true, widgets::Notify::No);
    }
}

// Both entries are taken by value, because the routine goes on after its caller has returned and
// must not refer to the caller's objects.
Routine ArsenalScreen::OnMiddleChanged(TopTypeTitle top, MiddleTypeTitle middle) {
    selectedMiddle = middle;
    ClearList();
    Controls.NavmapText->SetText(Format("{0} > {1}", top.Title, middle.Title));
    if (Equipper) {
        // Trying on a skin or armour changes the figure only. Each sub-tab change puts the
        // player's own pieces back, except for the kind about to be browsed, which the selected
        // card provides.
        if (middle.Type != MiddleType::ClothesSkins) Equipper->EquipSkin(inventory().EquippedSkinAsset());
        if (middle.Type != MiddleType::ClothesArmor) {
            const ItemArmorPtr armor = inventory().EquippedArmor();
            Equipper->EquipArmor(armor ? std::optional<std::string>(armor->Asset) : std::nullopt);
        }
    }
    int scrollIndex = 0;
    switch (top.Top) {
        case TopType::Clothes:
            if (middle.Type == MiddleType::ClothesArmor) scrollIndex = PopulateClothes(middle.Type);
            if (middle.Type == MiddleType::ClothesSkins) scrollIndex = PopulateSkins(middle.Type);
            break;
        case TopType::Consumables:
            scrollIndex = middle.Type == MiddleType::ConsumablesThrown ? PopulateConsumablesThrown(middle.Type)
                                                                       : PopulateConsumables(middle.Type);
            break;
        case TopType::Weapon: scrollIndex = PopulateWeapons(middle.Type); break;
        default: break;
    }
    // The cards have just been created, so the scroll position is set only at the end of the
    // frame.
    co_await EndOfFrame{};
    Node& content = Controls.ItemHolder->GetNode();
    if (const Handle<widgets::ScrollView> view = content.GetComponentInParent<widgets::ScrollView>()) {
        // Remaining scroll motion from the previous list would carry the new one away from the
        // chosen position.
        view->StopMovement();
    }
    widgets::Rect& rect = content.Require<widgets::Rect>();
    Vector2 position = rect.AnchoredPosition();
    // The content moves left by one cell width per index: index 3 at scale 1 gives 3 * -251 =
    // -753, and at scale 0.5 it gives -376.5.
    position.x = content.LocalScale().x * (static_cast<float>(scrollIndex) * -kCellWidth);
    rect.SetAnchoredPosition(position);
}

void ArsenalScreen::SortForShop(std::vector<ItemPtr>& items) {
    // At the same MinLevel a coin item of Worth 500 precedes a crystal item of Worth 10, and both
    // precede anything of a higher level. The pointers are read unchecked, so the list must hold
    // no nulls.
    std::ranges::stable_sort(items, [](const ItemPtr& a, const ItemPtr& b) {
        if (a->MinLevel != b->MinLevel) return a->MinLevel < b->MinLevel;
        const bool aCrystals = a->PriceCrystalls != 0, bCrystals = b->PriceCrystalls != 0;
        if (aCrystals != bCrystals) return !aCrystals;
        return a->Worth < b->Worth;
    });
}

ItemPtr ArsenalScreen::PackItem(const ItemPack& pack) {
    ItemPtr found;
    for (const ItemPtr& item : tarnwick::GameController::Instance().AllItems()) {
        // The whole catalogue is searched even after a hit, so that a duplicate Id is noticed.
        if (item->Id != pack.ItemId) continue;
        if (found) throw Error("The pack {} gives more than one item {}", pack.Id, pack.ItemId);
        found = item;
    }
    if (!found) throw Error("The pack {} gives the unknown item {}", pack.Id, pack.ItemId);
    return found;
}

void ArsenalScreen::ClearList() {
    for (Node* cell : Controls.ItemHolder->GetNode().Children()) cell->Destroy();
}

std::vector<ArsenalItem*> ArsenalScreen::Cards() const {
    std::vector<ArsenalItem*> cards;
    for (Node* cell : Controls.ItemHolder->GetNode().Children()) {
        // Cells that ClearList has destroyed can still be among the children when the next list is
        // built, and must not be taken for its cards.
        if (cell->IsBeingDestroyed()) continue;
        for (ArsenalItem* card : cell->GetComponentsInChildren<ArsenalItem>(Include::Inactive)) cards.push_back(card);
    }
    return cards;
}

int ArsenalScreen::AddCards(const std::vector<ItemPtr>& items, int number, bool isPlayerOwned) {
    for (const ItemPtr& item : items) {
        Node& node = Controls.ItemHolder->CreateAndAdd(ItemPrefab);
        // Init selects the card numbered 1, so the numbering must start at 1 for exactly one card
        // of a list.
        node.Require<ArsenalItem>().Init(item, *this, number++, isPlayerOwned);
    }
    return number;
}

void ArsenalScreen::FinishList() {
    Controls.ItemHolder->CreateAndAdd(ItemEmptyPrefab);
    // Started after the last card is added, because loadImages collects its cards once at the
    // beginning.
    StartRoutine(loadImages());
}

namespace {

/// The position of the last item that the player owns, 0 for none.
int LastOwned(const std::vector<ItemPtr>& items, const Inventory& inventory) {
    int index = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // The loop does not stop at a hit, so the last one wins: owned items at positions 0 and 3
        // give 3.
        if (inventory.HasItem(*items[i])) index = static_cast<int>(i);
    }
    return index;
}

}  // namespace

int ArsenalScreen::PopulateWeapons(MiddleType middle) {
    std::vector<WeaponType> types;
    switch (middle) {
        case MiddleType::WeaponMelee: types = {WeaponType::Melee}; break;
        case MiddleType::WeaponLight: types = {WeaponType::Pistol}; break;
        case MiddleType::WeaponMain: types = {WeaponType::Shotgun, WeaponType::Assault}; break;
        case MiddleType::WeaponHeavy: types = {WeaponType::Machine, WeaponType::Heavy}; break;
        case MiddleType::WeaponSpecial: types = {WeaponType::Rifle}; break;
        // Without matching types no cards are made and the list stays empty.
        default: return 0;
    }
    std::vector<ItemPtr> items = Select<ItemWeapon>(GameController().Weapons, [&types](const ItemWeapon& weapon) {
        return weapon.Tab == InventoryTab::Weapon && std::ranges::find(types, weapon.Type) != types.end();
    });
    SortForShop(items);
    AddCards(items, 1, false);
    FinishList();
    return LastOwned(items, inventory());
}

int ArsenalScreen::PopulateConsumablesThrown(MiddleType /*middle*/) {
    // Single grenades are weapons in the Weapon tab, whereas their packs are in the Consumables
    // tab, so the two are gathered separately.
    std::vector<ItemPtr> shop = Select<ItemWeapon>(GameController().Weapons, [](const ItemWeapon& weapon) {
        return weapon.Tab == InventoryTab::Weapon && weapon.Type == WeaponType::Grenade;
    });
    for (const ItemPackPtr& pack : ItemPack::Packs) {
        if (pack->Tab == InventoryTab::Consumables && pack->Type == "Grenade") shop.push_back(pack);
    }
    SortForShop(shop);
    std::vector<ItemPtr> owned;
    // The owned stacks come from the inventory itself, so they are listed even if the shop does
    // not offer the item.
    for (const InventoryItemPtr& entry : inventory().Items()) {
        if (!entry->Item || entry->Item->Tab != InventoryTab::Weapon) continue;
        const auto weapon = std::dynamic_pointer_cast<ItemWeapon>(entry->Item);
        if (weapon && weapon->Type == WeaponType::Grenade) owned.push_back(entry->Item);
    }
    SortForShop(owned);
    // The inner call runs first, so the owned cards lead and the shop cards count on from them.
    // Two owned stacks take 1 and 2, and the shop starts at 3; with none owned the shop starts at
    // 1 and its first card is selected.
    AddCards(shop, AddCards(owned, 1, true), false);
    FinishList();
    // The owned cards come first, so the last of them is at the count minus one: 3 stacks give 2.
    // Having none gives 0, not -1.
    return std::max(0, static_cast<int>(owned.size()) - 1);
}

int ArsenalScreen::PopulateConsumables(MiddleType middle) {
    // Only refreshments have a list here; another sub-tab such as buffs stays empty.
    if (middle != MiddleType::ConsumablesRefreshment) return 0;
    std::vector<ItemPtr> shop = Select<ItemConsumable>(
        GameController().Consumales, [](const ItemConsumable& item) { return item.Type == ConsumableType::Medkit; });
    for (const ItemPackPtr& pack : ItemPack::Packs) {
        if (pack->Tab == InventoryTab::Consumables && pack->Type == "Medkit") shop.push_back(pack);
    }
    SortForShop(shop);
    std::vector<ItemPtr> owned;
    for (const InventoryItemPtr& entry : inventory().Items()) {
        if (!entry->Item || entry->Item->Tab != InventoryTab::Consumables) continue;
        const auto consumable = std::dynamic_pointer_cast<ItemConsumable>(entry->Item);
        if (consumable && consumable->Type == ConsumableType::Medkit) owned.push_back(entry->Item);
    }
    SortForShop(owned);
    AddCards(shop, AddCards(owned, 1, true), false);
    FinishList();
    return std::max(0, static_cast<int>(owned.size()) - 1);
}

int ArsenalScreen::PopulateClothes(MiddleType /*middle*/) {
    std::vector<ItemPtr> items = Select<ItemArmor>(
        GameController().Dresses, [](const ItemArmor& armor) { return armor.Tab == InventoryTab::Dress; });
    SortForShop(items);
    AddCards(items, 1, false);
    FinishList();
    return LastOwned(items, inventory());
}

int ArsenalScreen::PopulateSkins(MiddleType /*middle*/) {
    std::vector<ItemPtr> items = Select<ItemSkin>(GameController().Skins, [](const ItemSkin&) { return true; });
    SortForShop(items);
    AddCards(items, 1, false);
    FinishList();
    return LastOwned(items, inventory());
}

Routine ArsenalScreen::loadImages() {
    // Handles rather than pointers, since a tab change can destroy the cards during a wait. Each
    // is tested just before use, and those that are gone are skipped.
    std::vector<Handle<ArsenalItem>> cards;
    for (ArsenalItem* card : Cards()) {
        if (card->GetNode().IsActiveInHierarchy()) cards.emplace_back(card);
    }
    for (const Handle<ArsenalItem>& card : cards) {
        if (!card) continue;
        co_await card->loadImage();
    }
}

void ArsenalScreen::OnItemSelected(const ItemPtr& itemDesc, bool isPlayerOwned) {
    if (!itemDesc) return;
    consumablePlayerOwned = isPlayerOwned;
    // The three members are set before the two draw calls, which take no arguments and so depend
    // on the stored selection.
    userItem = inventory().ItemById(itemDesc->Id);
    selectedItem = itemDesc;
    DrawDescriptionHeader();
    DrawItemDescription();
    if (!Equipper) return;
    if (const auto weapon = std::dynamic_pointer_cast<ItemWeapon>(itemDesc)) {
        // A grenade is described like other items but is not put into the figure's hand.
        if (weapon->Tab == InventoryTab::Weapon && weapon->Type != WeaponType::Grenade)
            Equipper->EquipWeapon(weapon->Id);
    } else if (const auto skin = std::dynamic_pointer_cast<ItemSkin>(itemDesc)) {
        if (!skin->Asset.empty()) Equipper->EquipSkin(skin->Asset);
    } else if (const auto armor = std::dynamic_pointer_cast<ItemArmor>(itemDesc)) {
        if (!armor->Asset.empty()) Equipper->EquipArmor(std::optional<std::string>(armor->Asset));
    }
}

void ArsenalScreen::UpdateState() {
    for (ArsenalItem* card : Cards()) {
        // Cards also returns inactive cards, and those are left alone; they redraw themselves in
        // OnEnable.
        if (card->GetNode().IsActiveInHierarchy()) card->UpdateState();
    }
}

void ArsenalScreen::RotateModel(float degrees) {
    if (Equipper) Equipper->GetNode().Rotate(Vector3(0, degrees, 0));
}

void ArsenalScreen::OnPhysicsStep() {
    // Show calls this directly as well, so the label is right as soon as the screen appears.
    Controls.BackButtonLabel->SetText(Locale::back());
}

void ArsenalModelDrag::OnDrag(const widgets::PointerEvent& event) {
    const Handle<ArsenalScreen> screen = GetNode().GetComponentInParent<ArsenalScreen>();
    if (!screen) return;
    // A drag to the right turns the figure's front to the right, across the reference width once per turn.
    screen->RotateModel(-event.Delta.x / static_cast<float>(kTargetSize.x) * screen->DragDegrees);
}

}  // namespace tarnwick
