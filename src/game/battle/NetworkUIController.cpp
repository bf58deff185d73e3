/*
 * Draws the name plate over a player's avatar and spawns the damage and heal numbers. The late
 * update reads the player's model, fills the widgets, moves the plate to the avatar's screen
 * position and decides its alpha. OnDamage and OnHeal reach that update through _hideTime: they
 * set it, and the plate counts as recently hit or healed while the clock is before it.
 */
#include "game/battle/NetworkUIController.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/DamageText.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/battle/BattleController.h"
#include "game/core/GameController.h"

namespace tarnwick {

TARNWICK_COMPONENT(NetworkUIController);

void NetworkUIController::Describe(FieldTable& fields) {
    fields("NameText", NameText);
    fields("HPSlider", HPSlider);
    fields("SliderImage", SliderImage);
    fields("CanvasGroup", CanvasGroup);
    fields("Clan", Clan);
    fields("ClanIcon", ClanIcon);
    fields("ClanName", ClanName);
    fields("ColorFriend", ColorFriend);
    fields("ColorEnemy", ColorEnemy);
    fields("DamageTextTemplate", DamageTextTemplate);
    fields("DamageSpawnPosition", DamageSpawnPosition);
    fields("ShowDuration", ShowDuration);
    fields("ShowDurationDeath", ShowDurationDeath);
}

void NetworkUIController::OnLateUpdate() {
    if (!PlayerController) {
        GetNode().Destroy();
        return;
    }
    if (!PlayerController->NetworkUiController) PlayerController->NetworkUiController = Handle(*this);
    const Handle<BattleController>& battle = BattleController::Instance;
    const auto model = PlayerController->Model();
    // Also guards the code after the early return, which uses battle and model unchecked.
    const bool isShown =
        battle && battle->State() == PlayerNetworkState::Entered && model && (Visible || PlayerController->ShowDying);
    const Handle<Node> local =
        battle ? battle->AvatarNodeGet(battle->PlayerModel ? battle->PlayerModel->ActorId : 0) : Handle<Node>();
    const Handle<render::Camera> camera = render::Camera::Main();
    if (!isShown || !local || !camera) {
        CanvasGroup->SetAlpha(0);
        return;
    }
    const Vector3 rise{0, kEyeRise, 0};
    // The test covers the map layer alone, so colliders on other layers do not block the view.
    const bool isSeen = !GetWorld().Get<physics::Physics>().Linecast(
        local->Position() + rise, PlayerController->GetNode().Position() + rise, LayerMask::Of({"map"}));

    HPSlider->SetValue(model->HealthRatio());
    NameText->SetText(model->UserName);
    Clan->SetActive(model->ClanName.has_value());
    if (model->ClanName) {
        ClanName->SetText(*model->ClanName);
        // The index comes from the other player: one outside the list shows no icon.
        const auto& icons = GameController::Instance().ClanIcons;
        const bool fits = model->ClanIconIndex >= 0 && model->ClanIconIndex < static_cast<int>(icons.size());
        ClanIcon->SetSprite(fits ? icons[model->ClanIconIndex] : widgets::SpriteRef());
    }
    const Node& holder = PlayerController->UIHolder ? *PlayerController->UIHolder : PlayerController->GetNode();
    const Vector3 screen = camera->WorldToScreenPoint(holder.Position());
    // The screen point is converted into the parent's rectangle, since the plate is placed
    // relative to it; without such a parent the plate is not moved.
    if (const Handle<Node> parent = GetNode().Parent()) {
        if (const Handle<widgets::Rect> area = parent->GetComponent<widgets::Rect>()) {
            GetNode().Require<widgets::Rect>().SetAnchoredPosition(area->ScreenToLocal({screen.x, screen.y}));
        }
    }
    IsFriend = battle->PlayerModel && battle->PlayerModel->TeamId == model->TeamId;
    SliderImage->SetColor(IsFriend ? ColorFriend : ColorEnemy);
    const bool isRecent = GetWorld().GetClock().Time() < _hideTime;
    // A friend shows while in clear line of sight; an enemy shows for a while after damage or
    // healing, walls or not. A negative z means a point behind the camera, which could otherwise
    // still project onto the screen.
    CanvasGroup->SetAlpha(screen.z >= 0 && (isRecent || (IsFriend && isSeen)) ? 1 : 0);
}

DamageText& NetworkUIController::MakeNumber(int amount, bool headshot, bool heal) {
    Node& number = GetWorld().Instantiate(DamageTextTemplate, DamageSpawnPosition);
    return number.Require<DamageText>().Init(amount, headshot, heal);
}

void NetworkUIController::OnDamage(int damage, bool headshot, bool dead) {
    // With a ShowDuration of 2, a hit at second 10 that does not kill sets 12.
    _hideTime = GetWorld().GetClock().Time() + (dead ? ShowDurationDeath : ShowDuration);
    // Hits add to one number while it accepts more; once it is gone or closed, the next hit makes
    // a new one.
    if (_current && _current->CanAddDamage) {
        _current->AddDamage(damage, headshot);
    } else {
        _current = MakeNumber(damage, headshot, false);
    }
}

void NetworkUIController::OnHeal(int amount) {
    _hideTime = GetWorld().GetClock().Time() + ShowDuration;
    // The heal number is not kept in _current, so later damage is not added to it.
    MakeNumber(amount, false, true);
}

}  // namespace tarnwick
