/*
 * Runs the per-frame work of the battle and carries its smaller services: items, projectiles, kill
 * rows, credits and team points. OnUpdate goes from the connection check through the prewarm timer
 * and the round end to the input of a player in play, with early returns that keep the later
 * stages from running. Credits and team points travel in pairs: a Send method picks the client
 * that must act, and a Register method changes that client's own PlayerModel or the master's
 * Teams. Lookups by actor id give an empty result when they find nothing, so callers test it.
 */
#include "engine/base/Log.h"
#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/room/NetworkView.h"
#include "engine/room/RoomNetwork.h"
#include "game/avatar/BasePlayerController.h"
#include "game/avatar/PlayerController.h"
#include "game/battle/BattleController.h"
#include "game/battle/ProjectileInfo.h"
#include "game/core/Config.h"
#include "game/core/GameController.h"
#include "game/core/Inventory.h"

namespace tarnwick {

// Objective credits and team points come from the master alone, which decides the capture points and flags.
TARNWICK_REMOTE_CALL(BattleController, RegisterKillEventRPC, Anyone);
TARNWICK_REMOTE_CALL(BattleController, RegisterAssist, Anyone);
TARNWICK_REMOTE_CALL(BattleController, RegisterPointEventRPC, Master);
TARNWICK_REMOTE_CALL(BattleController, RegisterTeamPointPointsRPC, Master);
TARNWICK_REMOTE_CALL(BattleController, RegisterFlagCaptureEventRPC, Master);
TARNWICK_REMOTE_CALL(BattleController, RegisterFlagEventRPC, Master);
TARNWICK_REMOTE_CALL(BattleController, RegisterFlagAssistEventRPC, Anyone);

void BattleController::OnUpdate() {
    input::Device& device = GetWorld().Get<input::Device>();
    const input::Input& keys = GetWorld().Get<input::Input>();
    if (Config::IsDebug() && keys.WasPressed(input::Key::T) && _networkView) _debugRequestRoundEnd();
    if (Config::IsDebug() && keys.WasPressed(input::Key::Y)) Test2();
    if (DisableMouseGrab) device.IsCursorCaptured = false;
    // In these two states the room is not joined yet, and the check below would take a normal
    // start for a lost connection.
    if (_state == PlayerNetworkState::None || _state == PlayerNetworkState::Joining) return;
    if (!GetWorld().Get<net::RoomNetwork>().CurrentRoom()) {
        DisableMouseGrab = true;
        GameController::Instance().OnConnectionLost();
        return;
    }
    if (PrewarmTimerStart > 0 && GetWorld().GetClock().Time() - PrewarmTimerStart >= AutoEnterDelay) EnterBattle();
    // The round end comes before the player's actions: the call may itself take the player out of
    // Entered and start the closing steps. A true result ends the frame, so no shot or weapon key
    // acts on a finished round.
    if (CheckRoundEnd()) return;
    if (_state != PlayerNetworkState::Entered) return;
    // The desktop's Tab key holds the live scores up, whatever tab shows over the round; a phone holds the top of
    // the screen.
    if (!GameController::IsMobile() && Seams.Peek) {
        if (keys.IsHeld(input::Key::Tab)) {
            Seams.Peek(true);
        } else if (_roomState != RoomState::PostRound) {
            Seams.Peek(false);
        }
    }
    if (IsShooting && Seams.Shoot) Seams.Shoot();
    if (IsReloading && Seams.Reload) Seams.Reload();
    CheckPlayArea();
    static constexpr std::array kSlotKeys = {
        std::pair{input::Key::Digit1, ItemSlot::Melee}, std::pair{input::Key::Digit2, ItemSlot::Light},
        std::pair{input::Key::Digit3, ItemSlot::Main}, std::pair{input::Key::Digit4, ItemSlot::Heavy},
        std::pair{input::Key::Digit5, ItemSlot::Special}};
    for (const auto& [key, slot] : kSlotKeys) {
        if (keys.WasPressed(key) && Seams.LoadWeaponInSlot) Seams.LoadWeaponInSlot(slot);
    }
    if (keys.WasPressed(input::Key::G)) ThrowGrenade();
    if (keys.WasPressed(input::Key::F) && Seams.UseMedkit) Seams.UseMedkit();
}

void BattleController::Test2() {
    if (PlayerController) PlayerController->OnDeath(std::nullopt, std::nullopt);
}

void BattleController::CheckPlayArea() {
    // The next frame finds the avatar dead, or respawning until it stands on a spawn point again: it dies once.
    if (!PlayBox || !PlayerModel || PlayerModel->IsDead() || !PlayerController || PlayerController->IsRespawning) {
        return;
    }
    // IsInPlayBox reads PlayBox without a test, so the null check above has to stay in front of
    // it. A battle with no PlayBox has no bounds.
    if (!IsInPlayBox(PlayerController->GetNode().Position())) {
        PlayerController->OnDeath(PlayerModel->ActorId, std::nullopt);
    }
}

void BattleController::ThrowGrenade() {
    if (Seams.ThrowGrenade) Seams.ThrowGrenade();
}

RoutineHandle BattleController::SpendItem(std::shared_ptr<InventoryItem> item) {
    return StartRoutine(spendItem(std::move(item)));
}

Routine BattleController::spendItem(std::shared_ptr<InventoryItem> item) {
    if (!item || !item->Item) co_return;
    if (const auto client = GameController::Instance().Client) {
        // A refusal goes unnoticed, as the request has no answer to read.
        const RoutineHandle request = StartRoutine(client->ItemSpend(item->Item->Id, 1));
        co_await Until{[request] { return request.IsDone(); }};
    }
    // The count drops only after the request has ended, and also when there is no client to ask.
    --item->Quantity;
}

Node& BattleController::CreateProjectile(const std::string& name) {
    TemplateRef found;
    // The loop goes on after a match so that two templates with one name raise an error instead of
    // the first one winning. The lookup also comes before the pool, so even a pooled bullet needs
    // its template.
    for (const TemplateRef& original : EffectTemplates) {
        if (!original || original->Name != name) continue;
        if (found) throw Error("Two effect templates are named {}", name);
        found = original;
    }
    if (!found) throw Error("No effect template is named {}", name);
    if (name == ProjectileInfo::Bullet->Name) {
        // A bullet may have been destroyed while it lay in the pool. Empty handles are dropped
        // first, so the one taken from the back still refers to a node.
        std::erase_if(_bulletPool, [](const Handle<Node>& bullet) { return !bullet; });
        if (!_bulletPool.empty()) {
            Node& bullet = *_bulletPool.back();
            _bulletPool.pop_back();
            bullet.SetActive(true);
            return bullet;
        }
    }
    return GetWorld().Instantiate(found);
}

// The name must be the one given to CreateProjectile: another node passed under the bullet's name
// would enter the pool and later be handed out as a bullet.
void BattleController::DestroyProjectile(Node& projectile, const std::string& name) {
    if (name == ProjectileInfo::Bullet->Name) {
        projectile.SetActive(false);
        _bulletPool.emplace_back(projectile);
    } else {
        projectile.Destroy();
    }
}

bool BattleController::IsInPlayBox(Vector3 position) const {
    // Working in the box's own space lets its node be turned or scaled. With a Center of (0, 2, 0)
    // and a Size of (10, 4, 10), local (5, 3, 0) becomes (5, 1, 0) and is inside, as the faces
    // count; (5.1, 3, 0) is outside.
    const Vector3 local = PlayBox->GetNode().InverseTransformPoint(position) - PlayBox->Center;
    return glm::all(glm::lessThanEqual(glm::abs(local), PlayBox->Size / 2.f));
}

void BattleController::SetGrabControls(bool value) {
    // OnUpdate reads this flag each frame and frees the cursor while it is set, so one call here
    // is enough to keep the cursor free.
    DisableMouseGrab = !value;
    if (MobileMoveControls) MobileMoveControls->SetActive(value && GameController::IsMobileOrStandalone());
}

void BattleController::SendKillEvent(int sourceId, int targetId, WeaponType weaponType) {
    _networkView->Call("RegisterKillEventRPC", net::Target::All, sourceId, targetId, weaponType);
}

void BattleController::RegisterKillEventRPC(int sourceId, int targetId, WeaponType weaponType) {
    // A row about a player whose avatar this client does not have (one who has just left) is dropped.
    const Handle<BasePlayerController> killer = PlayerControllerGet(sourceId);
    const Handle<BasePlayerController> victim = PlayerControllerGet(targetId);
    const BattlePlayerModelPtr source = killer ? killer->Model() : nullptr;
    const BattlePlayerModelPtr target = victim ? victim->Model() : nullptr;
    if (!source || !target) return;
    if (!Seams.ShowKillEvent || !PlayerModel) return;
    // Sides are relative to this client: with the local player in team 1, a killer of team 1 and a
    // victim of team 2 give true and false.
    Seams.ShowKillEvent(source->UserName, source->TeamId == PlayerModel->TeamId, target->UserName,
                        target->TeamId == PlayerModel->TeamId, weaponType, sourceId == targetId);
}

void BattleController::SendAssists(const std::vector<int>& actorIds) {
    const net::Room* room = GetWorld().Get<net::RoomNetwork>().CurrentRoom();
    if (!room || !_networkView) return;
    for (const int actor : actorIds) {
        if (const net::MemberPtr member = room->FindMember(actor)) {
            _networkView->Call("RegisterAssist", net::Target(*member));
        }
    }
}

void BattleController::RegisterAssist() {
    if (!PlayerModel) return;
    const auto actions = PlayerModel->RegisterAssist();
    if (Seams.ShowBattleActions) Seams.ShowBattleActions(actions);
}

void BattleController::SendPointEvent(int actorId, bool reCapture, bool defend) {
    const net::Room* room = GetWorld().Get<net::RoomNetwork>().CurrentRoom();
    if (const net::MemberPtr member = room ? room->FindMember(actorId) : nullptr) {
        _networkView->Call("RegisterPointEventRPC", net::Target(*member), reCapture, defend);
    }
}

void BattleController::RegisterPointEventRPC(bool reCapture, bool defend) {
    if (!PlayerModel) return;
    // A defence wins over a recapture when both flags are set; with neither set the call counts as
    // a plain capture.
    const auto actions = defend      ? PlayerModel->RegisterDefendPoint()
                         : reCapture ? PlayerModel->RegisterReCapturePoint()
                                     : PlayerModel->RegisterCapturePoint();
    if (Seams.ShowBattleActions) Seams.ShowBattleActions(actions);
}

void BattleController::SendTeamPointPoints(int teamId, int point) {
    _networkView->Call("RegisterTeamPointPointsRPC", net::Target::Master, teamId, point);
}

void BattleController::RegisterTeamPointPointsRPC(int teamId, int point) {
    // Only the master's Teams counts: the other clients replace theirs with the published copy in
    // updateStates, so a change made there would be lost.
    if (!IsMaster() || teamId < 0 || point < 0) return;
    if (BattleTeamModel* team = Teams.TeamGet(teamId)) {
        team->PointFlagPoints += point;
        SetTeamProp(Teams);
    }
}

void BattleController::SendFlagCaptureEvent(int teamId) {
    _networkView->Call("RegisterFlagCaptureEventRPC", net::Target::Master, teamId);
}

void BattleController::RegisterFlagCaptureEventRPC(int teamId) {
    if (!IsMaster() || teamId < 0) return;
    if (BattleTeamModel* team = Teams.TeamGet(teamId)) {
        ++team->PointFlagPoints;
        SetTeamProp(Teams);
    }
}

void BattleController::SendFlagEvent(int actorId, bool capture, bool defend, bool assist) {
    const net::Room* room = GetWorld().Get<net::RoomNetwork>().CurrentRoom();
    if (const net::MemberPtr member = room ? room->FindMember(actorId) : nullptr) {
        _networkView->Call("RegisterFlagEventRPC", net::Target(*member), capture, defend, assist);
    }
}

void BattleController::RegisterFlagEventRPC(bool capture, bool defend, bool assist) {
    if (!PlayerModel) return;
    std::vector<BattleActions> actions;
    if (defend) {
        actions = PlayerModel->RegisterReturnFlag();
    } else if (capture) {
        actions = PlayerModel->RegisterCaptureFlag();
        if (assist) {
            // An assist action that the capture has already listed is not added again: a capture
            // giving A and B with an assist giving B and C shows A, B and C.
            for (const BattleActions action : PlayerModel->RegisterFlagAssist()) {
                if (!std::ranges::count(actions, action)) actions.push_back(action);
            }
        }
    } else {
        actions = PlayerModel->RegisterFlagAssist();
    }
    if (Seams.ShowBattleActions) Seams.ShowBattleActions(actions);
}

// This goes to all clients because each holds its own flag objects, and RegisterFlagAssistEventRPC
// adds the assist to those.
void BattleController::SendFlagAssistsEvent(int teamId, int actorId) {
    _networkView->Call("RegisterFlagAssistEventRPC", net::Target::All, teamId, actorId);
}

BattlePlayerModelPtr BattleController::PlayerModelGet(int actorId) {
    if (!Instance) return nullptr;
    // The local record is tried first, so it is found even when PlayerModels has no entry for it,
    // and it wins over an entry with the same id.
    if (Instance->PlayerModel && Instance->PlayerModel->ActorId == actorId) return Instance->PlayerModel;
    if (const auto found = Instance->PlayerModels.find(actorId); found != Instance->PlayerModels.end()) {
        return found->second;
    }
    Log::Info("Not found: {}", actorId);
    return nullptr;
}

Handle<BasePlayerController> BattleController::PlayerControllerGet(int actorId) {
    if (!Instance) return {};
    const auto found = Instance->PlayerControllers.find(actorId);
    return found != Instance->PlayerControllers.end() ? found->second : Handle<BasePlayerController>();
}

void BattleController::ForgetAvatar(int actorId, const BasePlayerController& avatar) {
    // A newer avatar of the same player (one spawned again at a round start) keeps its place.
    const Handle<BasePlayerController> entered = PlayerControllerGet(actorId);
    // An entry whose handle no longer resolves is removed too, whichever avatar asks. With no
    // entry at all, the erase does nothing.
    if (!entered || entered.Get() == &avatar) PlayerControllers.erase(actorId);
}

}  // namespace tarnwick
