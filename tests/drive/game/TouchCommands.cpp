/// What a player who plays by touch needs to see of a battle: where the others' heads are, where the map lets one
/// spawn, and the kill feed; what the touch controls answer; and a finger that holds an on-screen control.
#include "drive/Driver.h"
#include "engine/physics/Collider.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Inspection.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TouchControls.h"
#include "game/avatar/PlayerCamera.h"
#include "game/avatar/PlayerController.h"
#include "game/battle/BattleController.h"
#include "game/battle/MapInfoController.h"
#include "game/battle_ui/JoystickZoneController.h"
#include "game/battle_ui/TouchControls.h"

namespace tarnwick::drive {
namespace {

Json Point(Vector3 at) {
    return Json::array({at.x, at.y, at.z});
}

/// The middle of the avatar's head hit box, in the world.
std::optional<Vector3> HeadOf(const Node& avatar) {
    for (physics::BoxCollider* box : avatar.GetComponentsInChildren<physics::BoxCollider>()) {
        if (box->GetNode().Name == "head") return box->GetNode().TransformPoint(box->Center);
    }
    return std::nullopt;
}

/// The finger that "hold" presses with: one that the driver's other commands leave alone.
constexpr int kHoldingFinger = 7;

/// What the HUD's touch controls answer: the stick's deflection and whether it shows, the view's pitch and yaw, the
/// buttons held down, and how often each button of the HUD has been pressed since the game started.
Json TouchAnswers(Driver& driver) {
    static std::map<std::string, int> clicks;
    static std::vector<Handle<widgets::Button>> heard;
    static std::vector<Handle<widgets::MoveJoystick>> sticks;
    static Vector2 deflection{0};
    World& world = driver.GetWorld();
    Json answers = Json::object();
    for (Node* hud : driver.FindActive("Battle/in game")) {
        for (widgets::Button* button : hud->GetComponentsInChildren<widgets::Button>(Include::Inactive)) {
            if (std::ranges::count(heard, Handle(button))) continue;
            heard.emplace_back(button);
            const std::string name =
                button->GetNode().Name == "Image" ? button->GetNode().Parent()->Name : button->GetNode().Name;
            button->OnClick.Add(*button, [name] { ++clicks[name]; });
        }
        Json held = Json::array();
        for (TouchToggle* toggle : hud->GetComponentsInChildren<TouchToggle>()) {
            if (toggle->Value()) held.push_back(toggle->GetNode().Name);
        }
        answers["held"] = std::move(held);
    }
    if (const Handle<JoystickZoneController> zone = world.FindComponent<JoystickZoneController>(Include::Inactive)) {
        if (zone->Joystick && !std::ranges::count(sticks, zone->Joystick)) {
            sticks.push_back(zone->Joystick);
            zone->Joystick->OnMove.Add(*zone->Joystick, [](Vector2 move) { deflection = move; });
            zone->Joystick->OnMoveEnd.Add(*zone->Joystick, [] { deflection = Vector2(0); });
        }
        answers["stick_shown"] = zone->IsTouched();
    }
    answers["stick"] = {deflection.x, deflection.y};
    Json pressed = Json::object();
    for (const auto& [name, count] : clicks) pressed[name] = count;
    answers["clicks"] = std::move(pressed);
    if (BattleController::Instance && BattleController::Instance->PlayerController) {
        const Node& avatar = BattleController::Instance->PlayerController->GetNode();
        if (const Handle<PlayerCamera> camera = avatar.GetComponentInChildren<PlayerCamera>();
            camera && camera->target) {
            const Vector3 angles = camera->target->LocalEulerAngles();
            answers["view"] = {angles.x, angles.y};
        }
        const BattleController& battle = *BattleController::Instance;
        answers["jumping"] = battle.IsJumping;
        answers["aiming"] = battle.IsAiming;
        answers["reloading"] = battle.IsReloading;
    }
    return answers;
}

}  // namespace

/// hold PATH down|up: a finger goes down on the control where it shows and stays there, or is lifted again where it
/// went down, whatever may have come to lie over that spot meanwhile.
DRIVER_COMMAND(hold) {
    static std::optional<Vector2> pressedAt;
    const std::string action = arguments.LastWord();
    if (action != "down" && action != "up") throw Error("Expected down or up, not \"{}\"", action);
    const std::string path = arguments.Rest();
    using enum input::TouchPhase;
    if (action == "up") {
        if (!pressedAt) throw Error("No finger is holding \"{}\"", path);
        const Vector2 point = *std::exchange(pressedAt, std::nullopt);
        driver.Send(input::TouchEvent{kHoldingFinger, Ended, point});
        return {{"at", {point.x, point.y}}};
    }
    if (pressedAt) throw Error("The holding finger is already down");
    const std::vector<Node*> found = driver.FindActive(path);
    if (found.empty()) throw Error("There is no active node \"{}\"", path);
    const Vector2 point = widgets::ReachablePoint(*found.front());
    driver.Send(input::TouchEvent{kHoldingFinger, Began, point});
    pressedAt = point;
    return {{"at", {point.x, point.y}}};
}

/// controls: what the touch controls answer now (TouchAnswers).
DRIVER_COMMAND(controls) {
    return TouchAnswers(driver);
}

DRIVER_STATE(Touch) {
    Json feed = Json::array();
    for (Node* holder : driver.FindActive("event scroll holder")) {
        for (Node* row : holder->Children()) {
            if (!row->IsActiveInHierarchy()) continue;
            const Handle<Node> left = row->Find("left text"), right = row->Find("right text");
            const Handle<Node> picture = row->Find("Image");
            const auto textOf = [](const Handle<Node>& node) {
                const auto* text = node ? node->FindComponent<widgets::Text>() : nullptr;
                return text ? text->GetText() : std::string();
            };
            // The weapon kind's picture, by the name of its sprite; empty when none shows.
            const auto* image = picture && picture->IsActive() ? picture->FindComponent<widgets::Image>() : nullptr;
            const std::string weapon = image && image->GetSprite() ? image->GetSprite()->Name : std::string();
            feed.push_back({{"killer", textOf(left)}, {"victim", textOf(right)}, {"weapon", weapon}});
        }
    }
    state["kill_feed"] = std::move(feed);

    if (!BattleController::Instance) return;
    const BattleController& battle = *BattleController::Instance;
    if (battle.PlayerModel) state["headshots"] = battle.PlayerModel->BattleStats.KillsHeadShot;
    // Alive and in play: neither dead nor waiting to come back.
    if (battle.PlayerController) state["alive"] = battle.PlayerController->IsActive;
    Json heads = Json::object();
    for (const auto& [actor, model] : battle.PlayerModels) {
        if (!model || (battle.PlayerModel && actor == battle.PlayerModel->ActorId)) continue;
        const Handle<Node> avatar = battle.AvatarNodeGet(actor);
        if (!avatar) continue;
        if (const auto head = HeadOf(*avatar)) heads[std::to_string(actor)] = Point(*head);
    }
    state["heads"] = std::move(heads);

    // The spawn points of the mode being played, each with the way that it faces.
    Json spawns = Json::object();
    if (const Handle<MapInfoController> layout = driver.GetWorld().FindComponent<MapInfoController>()) {
        for (const MapInfoInterestPoints& data : layout->InterestData) {
            if (data.Mode != BattleController::ModeInfo.Mode) continue;
            for (const MapInfoIterestPoint& points : data.Points) {
                if (!points.Root ||
                    (points.Type != InterestPointType::Spawn && points.Type != InterestPointType::SpawnOther)) {
                    continue;
                }
                Json row = Json::array();
                for (Node* child : points.Root->Children()) {
                    if (child->IsActive()) {
                        row.push_back({{"at", Point(child->Position())}, {"forward", Point(child->Forward())}});
                    }
                }
                spawns[EnumName(points.Type)] = std::move(row);
            }
        }
    }
    state["spawns"] = std::move(spawns);
}

}  // namespace tarnwick::drive
