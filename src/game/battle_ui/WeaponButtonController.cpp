/*
 * Shows one weapon slot from the shared BattleView and asks for that weapon when pressed. Every
 * update looks the slot up again and rewrites texts, colours and background, so the button keeps
 * no copy of the weapon's state. Only the picture is loaded over time, when the asset changes, and
 * _savedItem ties a finished load to the weapon now shown.
 */
#include "game/battle_ui/WeaponButtonController.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/battle_ui/BattleView.h"
#include "game/core/AssetManager.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(WeaponButtonController);

namespace {
constexpr Color kGrey{0xB5 / 255.0f, 0xB5 / 255.0f, 0xB5 / 255.0f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// The result points into the view's list, which is rebuilt at each refresh: use it at once and do
// not store it. An unbound button's None is turned away first, so it cannot match a weapon.
const BattleViewWeapon* Find(const BattleView& view, ItemSlot slot) {
    if (slot == ItemSlot::None) return nullptr;
    for (const BattleViewWeapon& weapon : view.Weapons) {
        if (weapon.Slot == slot) return &weapon;
    }
    return nullptr;
}
}  // namespace

std::string WeaponButtonController::ClipText(WeaponType type, int count, int rest) {
    if (type == WeaponType::Machine) return std::to_string(count);
    if (type == WeaponType::Melee) return "";
    return std::to_string(count) + "/" + std::to_string(rest);
}

void WeaponButtonController::Describe(FieldTable& fields) {
    fields("Sprites", Sprites);
}

void WeaponButtonController::OnCreate() {
    Controls.WeaponImage->SetEnabled(false);
    GetNode().Require<widgets::Button>().OnClick.Add(*this, [this] {
        const auto battle = BattleView::Current;
        // The slot is looked up at the press, so an empty one sends nothing.
        if (!battle || !battle->LoadWeaponInSlot || !Find(*battle, Slot)) return;
        battle->LoadWeaponInSlot(Slot);
    });
}

void WeaponButtonController::OnUpdate() {
    const auto battle = BattleView::Current;
    const BattleViewWeapon* weapon = battle ? Find(*battle, Slot) : nullptr;
    Controls.NumberText->SetText(weapon && Number > 0 ? std::to_string(Number) : "");
    const auto sprite = [this](size_t index) {
        // With fewer sprites than states the background stays as it is.
        if (index < Sprites.size()) Controls.Background->SetSprite(Sprites[index]);
    };
    if (!weapon) {
        Controls.NameText->SetText(Locale::no_weapon());
        Controls.NameText->SetColor(kGrey);
        Controls.ClipText->SetText("");
        sprite(0);
        Controls.WeaponImage->SetSprite(nullptr);
        Controls.WeaponImage->SetEnabled(false);
        // Forgetting the asset makes the same weapon ask for its picture again when it returns to
        // the slot.
        _savedItem.clear();
        return;
    }
    sprite(weapon->IsSelected ? 1 : 0);
    Controls.NameText->SetText(weapon->Name);
    Controls.NameText->SetColor(weapon->IsSelected ? kWhite : kGrey);
    Controls.ClipText->SetText(ClipText(weapon->Type, weapon->Count, weapon->Rest));
    if (weapon->Asset != _savedItem) {
        // Noted before the routine starts, since the routine compares against it, and so that
        // later frames do not start the load again.
        _savedItem = weapon->Asset;
        StartRoutine(loadPicture(weapon->Asset));
    }
}

// The name is taken by value because the routine outlives the call, while the view's string goes
// at the next refresh.
Routine WeaponButtonController::loadPicture(std::string asset) {
    Received<AssetManager::SpriteRef> preview;
    co_await AssetManager::GetWeaponPreview(asset, preview, true);
    // A weapon without a picture keeps the one it has; a picture for an earlier weapon is not wanted.
    if (const AssetManager::SpriteRef picture = preview.ValueOr(nullptr); picture && asset == _savedItem) {
        Controls.WeaponImage->SetSprite(picture);
        Controls.WeaponImage->SetEnabled(true);
    }
}

}  // namespace tarnwick
