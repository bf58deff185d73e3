/*
 * Draws a chip as three layered sprites, or as an empty slot, and turns its quality, target and
 * weapon type into localized words.
 */
#include "game/ui/UpgradeChipController.h"

#include "engine/widgets/Image.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(UpgradeChipController);

void UpgradeChipController::Init(const std::optional<Chip>& chip) {
    // Sets the parts and the placeholder in both cases, so one control can switch between a chip
    // and none.
    for (const auto* part : {&Controls.Bg, &Controls.Type, &Controls.Target}) part->SetActive(chip.has_value());
    Controls.EmptyImage->SetEnabled(!chip);
    // The hidden parts keep their old sprites until the next chip replaces them.
    if (!chip) return;
    // The icons come in the order background, target, type, which is not the order of the
    // control's fields.
    const auto icons = GameController::Instance().ChipIconsGet(*chip);
    Controls.Bg->SetSprite(icons[0]);
    Controls.Target->SetSprite(icons[1]);
    Controls.Type->SetSprite(icons[2]);
}

std::string ChipTexts::ChipQualityNameGet(ChipQuality quality) {
    switch (quality) {
        case ChipQuality::Common: return Locale::common();
        case ChipQuality::Rare: return Locale::rare();
        case ChipQuality::Unique: return Locale::unique();
        case ChipQuality::Epic: return Locale::epic();
    }
    // Reached only by a number that matches no enumerator; without a default case, compilers can
    // warn when a new quality lacks its text.
    return "";
}

std::string ChipTexts::ChipTargetNameGet(ChipTarget target) {
    switch (target) {
        case ChipTarget::Damage: return Locale::damage();
        case ChipTarget::FireRate: return Locale::fire_rate();
        case ChipTarget::Capacity: return Locale::capacity();
        case ChipTarget::Accuracy: return Locale::accuracy();
    }
    return "";
}

std::string ChipTexts::ChipWeaponGet(WeaponType type) {
    switch (type) {
        case WeaponType::Pistol: return Locale::pistols();
        case WeaponType::Shotgun: return Locale::shotguns();
        case WeaponType::Machine: return Locale::machine_guns();
        case WeaponType::Assault: return Locale::assault_guns();
        case WeaponType::Rifle: return Locale::rifles();
        case WeaponType::Heavy: return Locale::heavy();
        default: return "";
    }
}

}  // namespace tarnwick
