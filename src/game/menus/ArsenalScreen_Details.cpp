/*
 * Fills the arsenal's details panel from the current selection: a header with name, level and
 * chips, and below it rows of stats chosen by the item's kind. Weapon rows pass through three
 * steps: one counts the chips that target the stat, the next measures the stat and compares it
 * with the equipped item, and the last creates the row from a prefab. Consumables enter at the
 * second step, armour and packs at the last, so armour and packs get no arrow.
 */
#include "engine/widgets/Widgets.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Format.h"
#include "game/locale/Locale.h"
#include "game/menus/ArsenalDescItem.h"
#include "game/menus/ArsenalScreen.h"

namespace tarnwick {

// Searches the list by sprite name. An unknown name gives a null reference, which the row drawing
// takes as "no picture" and hides the image.
ArsenalScreen::SpriteRef ArsenalScreen::InfoSprite(std::string_view name) const {
    for (const SpriteRef& sprite : InfoSprites) {
        if (sprite && sprite->Name == name) return sprite;
    }
    return nullptr;
}

// Needs a selected item, which it dereferences at once. userItem may be null: the upgrades block
// and the chip images are then hidden.
void ArsenalScreen::DrawDescriptionHeader() {
    const Item& item = *selectedItem;
    Controls.ItemDescName->SetText(item.NameLocalized());
    Controls.DescLevel->SetText(Locale::level_0(item.MinLevel));
    // With MinLevel 5, a player at level 4 without a userItem sees the label; at level 5, or with
    // a userItem, it is hidden.
    Controls.DescLevel.SetActive(Player().Level < item.MinLevel && !userItem);
    Controls.ItemDescriptionUpgrades.SetActive(userItem != nullptr);
    const std::vector<Color>& colors = GameController().ChipColors;
    for (size_t i = 0; i < Controls.ItemDescriptionChips.size(); ++i) {
        // The loop runs over the images, not the chips, so images lit for an earlier item are
        // switched off again. With two chips and four images the last two are hidden; chips beyond
        // the last image are not drawn.
        const bool hasChip = userItem && i < userItem->Chips.size();
        widgets::Image& chip = *Controls.ItemDescriptionChips[i];
        chip.GetNode().SetActive(hasChip);
        if (!hasChip) continue;
        const auto quality = static_cast<size_t>(userItem->Chips[i].Quality);
        // A quality outside the palette leaves the image's colour as it was. The unsigned cast
        // turns a negative quality into a huge number, so one test covers both ends.
        if (quality < colors.size()) chip.SetColor(colors[quality]);
    }
}

void ArsenalScreen::DrawItemDescription() {
    // The old rows go before the selection is tested, so that an empty selection leaves an empty
    // panel and not the previous item's stats.
    for (Node* row : Controls.DescHolder->Children()) row->Destroy();
    if (!selectedItem) return;
    const Item& item = *selectedItem;
    // Gives the amount held for an owned consumable, otherwise the amount one purchase adds. With
    // 7 held and a BuyQuantity of 3, the row reads 7 in the first case and 3 in the second.
    const auto quantity = [this](const Item& shown) {
        if (consumablePlayerOwned && userItem) return static_cast<float>(userItem->Quantity);
        return static_cast<float>(shown.BuyQuantity);
    };

    if (const auto* weapon = dynamic_cast<const ItemWeapon*>(&item)) {
        using W = const ItemWeapon&;
        // Each getter takes its weapon as an argument instead of capturing the selected one,
        // because the same function is later called on the equipped weapon for the comparison.
        const auto damageRaw = [](W w) { return w.DamageRaw(); };
        const auto fireRate = [](W w) { return w.FireRateRaw(); };
        const auto capacity = [](W w) { return static_cast<float>(w.CapacityRaw()); };
        const auto accuracy = [](W w) { return w.Accuracy(); };
        const auto reload = [](W w) { return w.ReloadTime(); };
        const auto fireRows = [&] {
            drawWeaponDescriptionItem(Locale::fire_rate(), fireRate, "icon-FR", false, {}, ChipTarget::FireRate);
            drawWeaponDescriptionItem(Locale::capacity(), capacity, "icon-CAP", false, {}, ChipTarget::Capacity);
        };
        switch (weapon->Type) {
            case WeaponType::Melee:
                drawWeaponDescriptionItem(Locale::damage(), [](W w) { return w.Damage(); }, "icon-DAM", false);
                drawWeaponDescriptionItem(Locale::hit_rate(), [](W w) { return w.HitRate(); }, "icon-HR", false);
                drawWeaponDescriptionItem(Locale::reach(), [](W w) { return w.Distance(); }, "icon-Reach", false);
                break;
            case WeaponType::Pistol:
                drawWeaponDescriptionItem(Locale::damage(), damageRaw, "icon-DAM", false, {}, ChipTarget::Damage);
                drawWeaponDescriptionItem(Locale::capacity(), capacity, "icon-CAP", false, {}, ChipTarget::Capacity);
                // The true marks a stat where less is better, so a shorter reload earns the up
                // arrow.
                drawWeaponDescriptionItem(Locale::reload_time(), reload, "icon-RT", true);
                break;
            case WeaponType::Shotgun:
                // The comparison uses the total of all bullets, while the text shows the two
                // factors. At 12 damage and 8 bullets the row is compared as 96 but displays 12 x
                // 8.
                drawWeaponDescriptionItem(
                    Locale::damage(), [](W w) { return w.DamageRaw() * static_cast<float>(w.BulletCount()); },
                    "icon-DAM", false, Format("{0}x{1}", DecimalText(weapon->DamageRaw()), weapon->BulletCount()),
                    ChipTarget::Damage);
                fireRows();
                drawWeaponDescriptionItem(Locale::accuracy(), accuracy, "icon-ACC", false, {}, ChipTarget::Accuracy);
                drawWeaponDescriptionItem(Locale::reload_time(), reload, "icon-RT", true);
                break;
            case WeaponType::Machine:
            case WeaponType::Assault:
                drawWeaponDescriptionItem(Locale::damage(), damageRaw, "icon-DAM", false, {}, ChipTarget::Damage);
                fireRows();
                drawWeaponDescriptionItem(Locale::accuracy(), accuracy, "icon-ACC", false, {}, ChipTarget::Accuracy);
                // Machine weapons end with their warm-up time in the place where assault weapons
                // show the reload time.
                if (weapon->Type == WeaponType::Machine) {
                    drawWeaponDescriptionItem(
                        Locale::prewarm_time(), [](W w) { return w.PrewarmTime(); }, "icon-PT", true);
                } else {
                    drawWeaponDescriptionItem(Locale::reload_time(), reload, "icon-RT", true);
                }
                break;
            case WeaponType::Rifle:
                drawWeaponDescriptionItem(Locale::damage(), damageRaw, "icon-DAM", false, {}, ChipTarget::Damage);
                fireRows();
                drawWeaponDescriptionItem(
                    Locale::aiming_ratio(), [](W w) { return w.AimingRatio(); }, "icon-AR", false);
                drawWeaponDescriptionItem(Locale::reload_time(), reload, "icon-RT", true);
                break;
            case WeaponType::Heavy:
                drawWeaponDescriptionItem(Locale::damage(), damageRaw, "icon-DAM", false, {}, ChipTarget::Damage);
                fireRows();
                drawWeaponDescriptionItem(
                    Locale::explosion_radius(), [](W w) { return w.ExplosionRadius(); }, "icon-ER", false);
                drawWeaponDescriptionItem(
                    Locale::flight_speed(), [](W w) { return w.FlightSpeed(); }, "icon-FS", false);
                drawWeaponDescriptionItem(Locale::reload_time(), reload, "icon-RT", true);
                break;
            case WeaponType::Grenade:
                drawWeaponDescriptionItem(Locale::damage(), [](W w) { return w.Damage(); }, "icon-DAM", false);
                // The nullopt means that no chip affects this row, so it gets no plus signs; the
                // final true suppresses the arrow, whatever is equipped.
                drawWeaponDescriptionItem(Locale::quantity(), quantity, "icon-QT", false, {}, std::nullopt, true);
                drawWeaponDescriptionItem(Locale::fuse_delay(), [](W w) { return w.FuseDelay(); }, "icon-FD", false);
                drawWeaponDescriptionItem(
                    Locale::explosion_radius(), [](W w) { return w.ExplosionRadius(); }, "icon-ER", false);
                drawWeaponDescriptionItem(
                    Locale::explosion_time(), [](W w) { return w.ExplosionTime(); }, "icon-ET", false);
                drawWeaponDescriptionItem(Locale::reload_time(), reload, "icon-RT", true);
                break;
            default: break;
        }
    } else if (const auto* armor = dynamic_cast<const ItemArmor*>(&item)) {
        drawDescriptionItem(Locale::defense(), std::to_string(armor->Defense), nullptr, nullptr, 0);
        drawDescriptionItem(Locale::durability(), std::to_string(armor->Durability), nullptr, nullptr, 0);
    } else if (dynamic_cast<const ItemConsumable*>(&item)) {
        using C = const ItemConsumable&;
        // The item type is named explicitly because the compiler cannot deduce it from a lambda
        // passed as a std::function. The quantity lambda fits here and in the grenade row alike,
        // as it accepts the base Item.
        drawDescriptionItem<ItemConsumable>(Locale::quantity(), quantity, "icon-QT", false, {}, true, 0);
        drawDescriptionItem<ItemConsumable>(
            Locale::health(), [](C c) { return c.Value; }, "icon-QT", false, {}, false, 0);
        drawDescriptionItem<ItemConsumable>(
            Locale::cooldown(), [](C c) { return c.ReloadTime; }, "icon-RT", true, {}, false, 0);
    } else if (const auto* pack = dynamic_cast<const ItemPack*>(&item)) {
        // The pack's values do not depend on what is equipped: no arrows.
        const auto row = [this](std::string_view label, float value, std::string_view picture) {
            drawDescriptionItem(label, DecimalText(value), InfoSprite(picture), nullptr, 0);
        };
        if (pack->Type == "Medkit") {
            const auto given = std::dynamic_pointer_cast<ItemConsumable>(PackItem(*pack));
            // Leaves before the first row, so a pack whose content is not of the expected kind
            // shows no stats at all instead of a partial list.
            if (!given) return;
            row(Locale::quantity(), static_cast<float>(pack->BuyQuantity), "icon-QT");
            row(Locale::health(), given->Value, "icon-QT");
            row(Locale::cooldown(), given->ReloadTime, "icon-RT");
        } else if (pack->Type == "Grenade") {
            const auto given = std::dynamic_pointer_cast<ItemWeapon>(PackItem(*pack));
            if (!given) return;
            row(Locale::damage(), given->Damage(), "icon-DAM");
            row(Locale::quantity(), static_cast<float>(pack->BuyQuantity), "icon-QT");
            row(Locale::fuse_delay(), given->FuseDelay(), "icon-FD");
            row(Locale::explosion_radius(), given->ExplosionRadius(), "icon-ER");
            row(Locale::explosion_time(), given->ExplosionTime(), "icon-ET");
            row(Locale::reload_time(), given->ReloadTime(), "icon-RT");
        }
    }
}

void ArsenalScreen::drawWeaponDescriptionItem(std::string_view label,
                                              const std::function<float(const ItemWeapon&)>& func,
                                              std::string_view typeSpriteName, bool inverseComparison,
                                              std::optional<std::string> valueString,
                                              std::optional<ChipTarget> chipTarget, bool ignoreComparison) {
    // Counts the userItem's chips that target this stat, and each becomes one plus sign after the
    // value. Two damage chips and one capacity chip give the damage row 2. Without a userItem or a
    // chip target the count stays 0.
    int pluses = 0;
    if (chipTarget && userItem) {
        pluses = static_cast<int>(std::ranges::count(userItem->Chips, *chipTarget, &Chip::Target));
    }
    drawDescriptionItem<ItemWeapon>(label, func, typeSpriteName, inverseComparison, std::move(valueString),
                                    ignoreComparison, pluses);
}

// Measures one stat and chooses its arrow. The template is defined in this source file, so a call
// from another file would not find a definition to instantiate.
template <class T>
void ArsenalScreen::drawDescriptionItem(std::string_view label, const std::function<float(const T&)>& func,
                                        std::string_view typeSpriteName, bool inverseComparison,
                                        std::optional<std::string> valueString, bool ignoreComparison, int pluses) {
    // The rival is whatever occupies the quick slot meant for the selected item. When the selected
    // item itself is equipped, both sides measure the same entry and no arrow appears.
    const InventoryItemPtr base = inventory().ItemByQuickSlot(selectedItem->DesignatedQuickSlot());
    const InventoryItemPtr own = inventory().ItemById(selectedItem->Id);
    const ItemPtr shown = own ? own->Item : selectedItem;
    const auto* shownKind = dynamic_cast<const T*>(shown.get());
    // An item of another kind cannot be passed to func, so the row is dropped.
    if (!shownKind) return;
    const float value = func(*shownKind);
    std::optional<float> baseValue;
    // Comparing the value with itself leaves no difference, hence no arrow.
    if (ignoreComparison) {
        baseValue = value;
    } else if (base && base->Item) {
        const auto* baseKind = dynamic_cast<const T*>(base->Item.get());
        const auto* shownWeapon = dynamic_cast<const ItemWeapon*>(shown.get());
        const auto* baseWeapon = dynamic_cast<const ItemWeapon*>(base->Item.get());
        // Weapons are compared only within one WeaponType: a pistol against an equipped rifle gets
        // no base value. For other items shownWeapon is null, and a matching kind is enough.
        if (baseKind && (!shownWeapon || (baseWeapon && baseWeapon->Type == shownWeapon->Type))) {
            baseValue = func(*baseKind);
        }
    }
    SpriteRef arrow;
    if (baseValue && value != *baseValue) {
        const bool isHigher = value > *baseValue;
        // The arrow means better or worse, not higher or lower. Damage 40 against 35 is higher and
        // not inverse, so up. Reload 2.0 against 2.5 is lower and inverse, so also up; 3.0 against
        // 2.5 is higher and inverse, so down.
        arrow = InfoSprite(isHigher != inverseComparison ? "icon-up" : "icon-down");
    }
    drawDescriptionItem(label, valueString ? *valueString : DecimalText(value), InfoSprite(typeSpriteName), arrow,
                        pluses);
}

// The last step for every row. The pluses must not be negative, since the count is cast to an
// unsigned length for the string of plus signs.
void ArsenalScreen::drawDescriptionItem(std::string_view label, const std::string& value, const SpriteRef& typeSprite,
                                        const SpriteRef& compareSprite, int pluses) {
    Node& node = GetWorld().Instantiate(ItemDescPrefab, &*Controls.DescHolder);
    ArsenalDescItem& row = node.Require<ArsenalDescItem>();
    // Label "Damage", value "40" and 2 pluses read as "Damage: 40++", with everything after the
    // colon and space in the highlight colour.
    row.Text->SetRichText(
        Format("{0}: <color=#ffcc00>{1}{2}</color>", label, value, std::string(static_cast<size_t>(pluses), '+')));
    row.TypeImage->SetSprite(typeSprite);
    // The node is switched both on and off, so the row does not depend on the state saved in the
    // prefab.
    row.TypeImage->GetNode().SetActive(typeSprite != nullptr);
    row.CompareImage->SetSprite(compareSprite);
    row.CompareImage->GetNode().SetActive(compareSprite != nullptr);
}

}  // namespace tarnwick
