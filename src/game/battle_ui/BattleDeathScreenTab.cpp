/*
 * Plays the sequence that follows a death. ShowKiller starts a coroutine on the game controller
 * that puts up the banner, waits, fills the card, waits again and unlocks the battle button.
 * Because the coroutine can outlast the tab's being shown, it compares its own number with _shows
 * after each wait. OnEnable makes the 3D figure and its camera, which films into a texture shown
 * on the card; fillCard dresses that figure, so enabling has to come first.
 */
#include "game/battle_ui/BattleDeathScreenTab.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/CharacterEquipper.h"
#include "game/backend/PlayerRecords.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle_ui/BattleDeathItems.h"
#include "game/battle_ui/BattlePauseScreenTab.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleView.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/locale/Locale.h"

namespace tarnwick {

namespace {

/// The killer's picture: the shape of the raw image on the card, at twice its size.
constexpr int kTargetWidth = 560, kTargetHeight = 720;

}  // namespace

TARNWICK_COMPONENT(BattleDeathScreenTab);

// Either template may be unset: makeModel then makes no figure, and fillCard leaves the grid
// empty.
void BattleDeathScreenTab::Describe(FieldTable& fields) {
    fields("ItemPrefab", ItemPrefab);
    fields("HeroPrefab", HeroPrefab);
}

void BattleDeathScreenTab::OnCreate() {
    // This click does not leave yet: it swaps the card for the exit control, whose onBack brings
    // the card back.
    Controls.LeaveButton->OnClick.Add(*this, [this] {
        Controls.Main.SetActive(false);
        Controls.ExitControl.SetActive(true);
    });
    Controls.ExitControl->onBack = [this] { Controls.Main.SetActive(true); };
    Controls.BattleButton->OnClick.Add(*this, [] {
        // The battle is looked up at the click, not captured when the button is wired, since the
        // current one may have changed or gone by then.
        if (const auto battle = BattleView::Current; battle && battle->Respawn) battle->Respawn();
    });
}

void BattleDeathScreenTab::OnEnable() {
    Controls.LeaveButtonLabel->SetText(Locale::leave_battle());
    Controls.BattleButtonLabel->SetText(Locale::into_battle());
    Controls.RespawnLabel->SetText(Locale::respawn_in());
    // This has to precede the camera's switching on, because it may be what sets ModelCamera.
    makeModel();
    if (ModelCamera) ModelCamera->SetEnabled(true);
}

// Gives back the controls that showKiller took for the card, and stops the camera from filming for
// a hidden tab.
void BattleDeathScreenTab::OnDisable() {
    SetGrabControls(true);
    if (ModelCamera) ModelCamera->SetEnabled(false);
}

void BattleDeathScreenTab::OnDestroy() {
    // The figure was instantiated without a parent, so it would not go with this tab's node.
    if (_hero) _hero->Destroy();
}

void BattleDeathScreenTab::OnUpdate() {
    if (const auto battle = BattleView::Current) {
        // Rounded up, so 4.2 s left reads 5 and 0.3 s reads 1; zero appears when the time has run
        // out, and a negative time is held at 0.
        Controls.RespawnText->SetNumber(static_cast<long long>(std::ceil(std::max(0.0f, battle->Avatar.RespawnIn))));
    }
}

void BattleDeathScreenTab::makeModel() {
    // The figure lives in the world, so it goes with a scene that is left: it is made again when it has gone.
    if (!Equipper && HeroPrefab) {
        Node& hero = GetWorld().Instantiate(HeroPrefab);
        _hero = hero;
        if (const Handle<Node> figure = hero.Find("figure")) Equipper = figure->FindComponent<CharacterEquipper>();
        if (const Handle<Node> camera = hero.Find("camera")) ModelCamera = camera->FindComponent<render::Camera>();
    }
    if (!ModelCamera) return;
    // The texture is kept when the figure is made anew: the new camera films into the same one.
    if (!_target) _target = render::RenderTexture::Create(kTargetWidth, kTargetHeight);
    ModelCamera->TargetTexture = _target;
    Controls.ModelRawImage->SetTexture(_target);
    Controls.ModelRawImage.SetActive(true);
}

// The inventory is copied into shared ownership because the coroutine reads it seconds later, when
// the caller's reference may be dead.
void BattleDeathScreenTab::ShowKiller(std::string userName, const BattleInventory& inventory, std::string weaponId) {
    GameController().StartRoutine(
        showKiller(std::move(userName), std::make_shared<BattleInventory>(inventory), std::move(weaponId)));
}

Routine BattleDeathScreenTab::showKiller(std::string userName, std::shared_ptr<const BattleInventory> inventory,
                                         std::string weaponId) {
    // Each death takes the next number: if death 2 comes during the banner of death 1, the first
    // coroutine wakes with 1 against 2 and stops.
    const int show = ++_shows;
    // A round's end or start may close the tab during the banner: that death's card then stays away, and so do the
    // touch controls' hiding and the button's lock.
    const auto isShown = [this, show] { return show == _shows && GetNode().IsActive(); };
    // Hidden before the tab is shown, so that the card of an earlier death does not stand behind
    // the banner.
    Controls.Main.SetActive(false);
    Controls.ExitControl.SetActive(false);
    Show();
    const auto& player = GameController().Character;
    Controls.KillerText->SetText(player && userName == player->Name ? Locale::dead() : Locale::killed_by_0(userName));
    Controls.KillerText.SetActive(true);
    co_await Seconds{kBannerSeconds};
    if (!isShown()) co_return;

    Controls.KillerText.SetActive(false);
    Controls.Main.SetActive(true);
    SetGrabControls(false);
    Controls.ExitControl.SetActive(false);
    Controls.Header1->SetText(Locale::killed_by());
    Controls.Header2->SetText(userName);
    Controls.BattleButtonLabel->SetText(Locale::battle());
    Controls.KillerHeader->SetText(Locale::killers_arsenal());
    fillCard(*inventory, weaponId);
    Controls.RecommendInventory.SetActive(false);
    Controls.BattleButton->SetInteractable(false);
    Controls.RespawnLabel->SetText(Locale::respawn_in());
    // Writes the countdown at once, so the card does not appear with an old number.
    OnUpdate();
    co_await Seconds{kRespawnLockSeconds};
    // Unlike isShown, this ignores whether the tab is active, so a tab closed meanwhile still gets
    // its button back. The number protects a newer lock: with deaths at 0 s and 4 s, the first
    // coroutine wakes at 8 s and must leave alone the lock set at 7 s.
    if (show == _shows) Controls.BattleButton->SetInteractable(true);
}

void BattleDeathScreenTab::fillCard(const BattleInventory& inventory, const std::string& weaponId) {
    // The killer's own copy of the weapon, with that player's chips. A record that names a weapon it does not
    // carry is a peer's mistake: the card then shows no weapon rather than another one.
    std::shared_ptr<const ItemWeapon> weapon;
    // Exactly one match counts. Two copies of the same id are logged and treated like none.
    int matches = 0;
    for (const auto& item : inventory.Items) {
        if (item && item->Id == weaponId) {
            if (auto asWeapon = std::dynamic_pointer_cast<const ItemWeapon>(item)) {
                weapon = std::move(asWeapon);
                ++matches;
            }
        }
    }
    if (matches > 1) Log::Error("The killer carries weapon {} {} times", weaponId, matches);
    Controls.KillerWeaponItem.SetActive(matches == 1);
    if (matches == 1) Controls.KillerWeaponItem->Init(*weapon);

    if (Equipper) {
        if (matches == 1) {
            Equipper->EquipWeapon(weaponId);
        } else {
            // The figure is reused from death to death, so the previous killer's weapon must be
            // taken off.
            Equipper->UnEquipWeapon();
        }
        Equipper->EquipSkin(inventory.SkinAsset.empty() ? std::nullopt : std::optional(inventory.SkinAsset));
        Equipper->EquipArmor(inventory.ArmorAsset);
    }

    Node& grid = *Controls.KillerHolder;
    // Cleared before the template is tested, so cells of an earlier death never remain.
    for (Node* child : grid.Children()) child->Destroy();
    if (!ItemPrefab) return;
    for (int category = 1; category <= kCategories; ++category) {
        Node& cell = GetWorld().Instantiate(ItemPrefab, &grid);
        cell.Require<BattleDeathItem>().Init(category);
    }
}

void BattleDeathScreenTab::OnExitBattle() {
    Controls.Main.SetActive(true);
    Controls.ExitControl.SetActive(false);
    // Deactivating the tab also makes isShown false for a coroutine still waiting in the banner.
    GetNode().SetActive(false);
}

}  // namespace tarnwick
