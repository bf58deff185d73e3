/*
 * Applies hits and blasts to the dummies of the weapon test stand and draws the plate above each
 * one. A hit looks up model and avatar by actor id, lowers the health, tells the plate, and on
 * zero health starts a routine that hides the dummy and brings it back. The plate finds its dummy
 * through PlayerController and writes itself into the dummy's NetworkUiController, the path by
 * which damage reaches it. Each late update then refreshes its contents, place and visibility.
 */
#include "game/devtools/TestDummyController.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/DamageText.h"
#include "game/battle/BattleMechanics.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/devtools/TestPlayerController.h"
#include "game/devtools/TestStand1Controller.h"

namespace tarnwick {

TARNWICK_COMPONENT(TestDummyController);
TARNWICK_COMPONENT(TestNetworkUIController);

// The dummy.

void TestDummyController::OnCreate() {
    BasePlayerController::Init();
}

std::shared_ptr<BattlePlayerModel> TestDummyController::FindModel(int actorId) const {
    return TestStand1Controller::PlayerModelGet(actorId);
}

Handle<BasePlayerController> TestDummyController::FindAvatar(int actorId) const {
    return TestStand1Controller::PlayerControllerGet(actorId);
}

// Call it after ChangeHealth: the plate learns whether the hit killed from the health that is
// left. A target that is not a dummy shows nothing.
void TestDummyController::showDamage(BasePlayerController& target, int damage, bool headshot) {
    const auto record = target.Model();
    auto* dummy = dynamic_cast<TestDummyController*>(&target);
    if (!dummy) return;
    if (dummy->NetworkUiController) dummy->NetworkUiController->OnDamage(damage, headshot, record->Health <= 0);
    dummy->PlayHitSound();
}

std::vector<BattleActions> TestDummyController::SendOnHit(int shooterId, int targetId, bool headshot,
                                                          std::optional<float> damageOverride, bool /*isGrenade*/) {
    const auto shooter = FindModel(shooterId);
    const auto target = FindModel(targetId);
    const Handle<BasePlayerController> avatar = FindAvatar(targetId);
    if (!target || !avatar) return {};
    // A shooter that is unknown or unarmed does no damage, unless an override is given. The
    // override replaces the calculated number and loses its fraction, so 37.9 takes 37 health.
    int damage = shooter && shooter->Weapon ? BattleMechanics::CalcDamage(*shooter, *target, headshot) : 0;
    if (damageOverride) damage = static_cast<int>(std::trunc(*damageOverride));
    target->ChangeHealth(-damage);
    showDamage(*avatar, damage, headshot);
    if (target->Health <= 0) {
        const std::optional<WeaponType> type =
            shooter && shooter->Weapon ? std::optional(shooter->Weapon->Type) : std::nullopt;
        avatar->OnDeath(shooterId, type);
    }
    // The list is empty on every path, because the hit has already been applied directly to the
    // model and the avatar.
    return {};
}

// The shooter's model is not needed, since the damage arrives ready-made, and a blast never counts
// as a headshot.
void TestDummyController::SendOnCaughtInExplosion(int shooterId, int targetId, int damage, bool isGrenade) {
    const auto target = FindModel(targetId);
    const Handle<BasePlayerController> avatar = FindAvatar(targetId);
    if (!target || !avatar) return;
    target->ChangeHealth(-damage);
    showDamage(*avatar, damage, false);
    if (target->Health <= 0) avatar->OnDeath(shooterId, isGrenade ? WeaponType::Grenade : WeaponType::Heavy);
}

void TestDummyController::OnDeath(std::optional<int> shooterId, std::optional<WeaponType> weaponType) {
    // The base class hears of every call, even for a dummy already lying dead; the check below
    // only keeps a second death routine from starting.
    ThirdPersonController::OnDeath(shooterId, weaponType);
    // A death already under way is not started again.
    if (IsPosedDead()) return;
    _death = StartRoutine(death());
}

Routine TestDummyController::death() {
    co_await ShowDeath();
    if (CharModel) CharModel->SetActive(false);
    co_await Seconds{kHiddenSeconds};
    // Health and pose are restored while the model is still hidden, so the dummy reappears
    // standing instead of being seen getting up.
    BasePlayerController::OnRespawn();
    if (Animator) Animator->SetBool("dead", false);
    if (CharModel) CharModel->SetActive(true);
}

// The name plate.

void TestNetworkUIController::Describe(FieldTable& fields) {
    fields("NameText", NameText);
    fields("HPSlider", HPSlider);
    fields("CanvasGroup", CanvasGroup);
    fields("DamageTextPrefab", DamageTextPrefab);
    fields("DamageSpawnPosition", DamageSpawnPosition);
    fields("ShowDuration", ShowDuration);
    fields("ShowDurationDeath", ShowDurationDeath);
    fields("ColorEnemy", ColorEnemy);
    fields("ColorFriend", ColorFriend);
    fields("SliderImage", SliderImage);
    fields("Clan", Clan);
    fields("ClanIcon", ClanIcon);
    fields("ClanName", ClanName);
}

void TestNetworkUIController::OnDamage(int damage, bool headshot, bool isDead) {
    // The time is replaced, not extended. With the default durations, a hit at 10 s shows the
    // plate until 13 s, but a killing hit at 11 s cuts that to 11.5 s.
    _hideTime = GetClock().Time() + (isDead ? ShowDurationDeath : ShowDuration);
    // Quick hits add up in the number already on screen while it accepts more; otherwise a new one
    // is spawned and remembered for the next hit.
    if (_text && _text->CanAddDamage) {
        _text->AddDamage(damage, headshot);
        return;
    }
    if (!DamageTextPrefab) return;
    Node& number = GetWorld().Instantiate(DamageTextPrefab, DamageSpawnPosition);
    _text = number.Require<DamageText>().Init(damage, headshot, false);
}

void TestNetworkUIController::OnLateUpdate() {
    // PlayerController is not among the fields of Describe, so it must be set before the first
    // late update, or the plate removes itself. It also goes this way once its dummy is gone.
    if (!PlayerController) {
        GetNode().Destroy();
        return;
    }
    if (!PlayerController->NetworkUiController) PlayerController->NetworkUiController = Handle(*this);
    const auto model = PlayerController->Model();
    const Handle<render::Camera> camera = render::Camera::Main();
    if (!model || !camera) return;

    const Vector3 rise{0, kEyeRise, 0};
    const Vector3 own =
        MainPlayerController ? MainPlayerController->GetNode().Position() : camera->GetNode().Position();
    // Only the "map" layer blocks the line, so other players do not. Both ends are raised to keep
    // the line off the ground at the feet.
    const bool isSeen = !GetWorld().Get<physics::Physics>().Linecast(
        own + rise, PlayerController->GetNode().Position() + rise, LayerMask::Of({"map"}));

    if (HPSlider) HPSlider->SetValue(model->HealthRatio());
    if (NameText) NameText->SetText(model->UserName);
    if (Clan) Clan->SetActive(model->ClanName.has_value());
    if (model->ClanName) {
        if (ClanName) ClanName->SetText(*model->ClanName);
        const auto& icons = GameController::Instance().ClanIcons;
        // An index outside the list, such as 12 with 12 icons, clears the sprite instead of
        // reading past the end.
        const bool fits = model->ClanIconIndex >= 0 && model->ClanIconIndex < static_cast<int>(icons.size());
        if (ClanIcon) ClanIcon->SetSprite(fits ? icons[model->ClanIconIndex] : widgets::SpriteRef());
    }
    const Node& holder = PlayerController->UIHolder ? *PlayerController->UIHolder : PlayerController->GetNode();
    const Vector3 screen = camera->WorldToScreenPoint(holder.Position());
    if (const Handle<Node> parent = GetNode().Parent()) {
        if (const Handle<widgets::Rect> area = parent->GetComponent<widgets::Rect>()) {
            // The projected point is in screen units, so it is converted into the parent's
            // rectangle before it can serve as an anchored position.
            GetNode().Require<widgets::Rect>().SetAnchoredPosition(area->ScreenToLocal({screen.x, screen.y}));
        }
    }
    const auto ownModel = MainPlayerController ? MainPlayerController->Model() : nullptr;
    IsFriend = ownModel && ownModel->TeamId == model->TeamId;
    if (SliderImage) SliderImage->SetColor(IsFriend ? ColorFriend : ColorEnemy);
    const bool isRecent = GetClock().Time() < _hideTime;
    // A negative screen.z means that the holder is behind the camera, which hides the plate even
    // after a hit. Hiding by alpha leaves the node active, so these updates keep running and can
    // show it again.
    if (CanvasGroup) CanvasGroup->SetAlpha(screen.z >= 0 && (isRecent || (IsFriend && isSeen)) ? 1 : 0);
}

}  // namespace tarnwick
