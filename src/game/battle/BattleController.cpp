/*
 * Prepares a battle on one client, from loading to the announcement of the local player. OnStart
 * launches setUp, which loads the weapons, settles the teams, lays out the map, connects the
 * network view, publishes the player's record and then tells the room. The master creates the
 * teams and writes them to the room properties; the other clients poll for them. ModeInfo is
 * static and steers the round length, the teams and the map's objectives, so it must be set before
 * setUp runs.
 */
#include "game/battle/BattleController.h"

#include "engine/base/Log.h"
#include "engine/room/NetworkView.h"
#include "engine/room/RoomNetwork.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Canvas.h"
#include "game/battle/MapInfoController.h"
#include "game/battle/PickupController.h"
#include "game/battle/RealtimeClient.h"
#include "game/core/AssetManager.h"
#include "game/core/GameController.h"
#include "game/core/LoadingController.h"
#include "game/core/MyExtensions.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/ControlsLayout.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/widgets/PointerComponents.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleController);

// Lists the fields that are authored on the template. Those filled at run time stay out.
void BattleController::Describe(FieldTable& fields) {
    fields("CharTemplates", CharTemplates);
    fields("EffectTemplates", EffectTemplates);
    fields("MobileMoveControls", MobileMoveControls);
    fields("ControlsToAlpha", ControlsToAlpha);
    fields("ControlsToScale", ControlsToScale);
    fields("NetworkUITemplate", NetworkUITemplate);
    fields("PickupTemplates", PickupTemplates);
    fields("NetworkUIHolder", NetworkUIHolder);
    fields("PointTemplate", PointTemplate);
    fields("FlagPedestalTemplate", FlagPedestalTemplate);
    fields("PointUITemplate", PointUITemplate);
    fields("FlagUITemplate", FlagUITemplate);
    fields("GrenadeDynamicFriction", GrenadeDynamicFriction);
    fields("GrenadeStaticFriction", GrenadeStaticFriction);
    fields("GrenadeForce", GrenadeForce);
    fields("GrenadeMove", GrenadeMove);
    fields("GrenadeAngle", GrenadeAngle);
}

void BattleController::OnCreate() {
    // The plates and the hit markers lie on the battle screen, behind its HUD.
    const Handle<GameController>& root = GameController::Existing();
    // An authored holder takes precedence. Any link of this chain may be empty, in which case the
    // holder stays empty too.
    if (!NetworkUIHolder && root && root->ScreenManager && root->ScreenManager->Screens.Battle) {
        NetworkUIHolder = root->ScreenManager->Screens.Battle->GetNode().Find("plates");
    }
    net::RoomNetwork& network = GetWorld().Get<net::RoomNetwork>();
    network.OnMemberLeft.Add(*this, [this](const net::MemberPtr& member) { OnMemberLeft(member); });
    network.OnMemberPropertiesChanged.Add(
        *this, [this](const net::MemberPtr& member, const net::Properties&) { OnMemberPropertiesChanged(member); });
}

void BattleController::OnStart() {
    StartRoutine(setUp());
}

void BattleController::OnDestroy() {
    // An object that a newer battle has replaced as Instance must not release the cursor that the
    // newer one may hold.
    if (Instance.Get() == this) SetGrabControls(false);
}

const net::Properties* BattleController::CurrentRoomProperties() const {
    const net::Room* room = GetWorld().Get<net::RoomNetwork>().CurrentRoom();
    // The result points into the room's own data, so ask again after a wait instead of keeping it.
    return room ? &room->CustomProperties : nullptr;
}

bool BattleController::IsMaster() const {
    return GetWorld().Get<net::RoomNetwork>().IsMaster();
}

net::MemberPtr BattleController::LocalPlayer() const {
    const net::RoomNetwork& network = GetWorld().Get<net::RoomNetwork>();
    return network.CurrentRoom() ? network.LocalMember() : nullptr;
}

void BattleController::NetworkPropSet(const std::string& key, const net::Value& value) {
    GetWorld().Get<net::RoomNetwork>().SetRoomProperties({{key, value}});
}

// An empty result covers both "outside a room" and "nothing published yet", so the waits in setUp
// can simply ask again.
std::optional<BattleTeamsModel> BattleController::TeamProp() const {
    const net::Properties* room = CurrentRoomProperties();
    if (!room) return std::nullopt;
    const std::string* text = net::FindProperty<std::string>(*room, "teams");
    return text ? BattleTeamsModel::FromText(*text) : std::nullopt;
}

void BattleController::SetTeamProp(BattleTeamsModel& value) {
    NetworkPropSet("teams", value.ToText());
}

bool BattleController::IsFromMaster(const net::MemberPtr& sender, std::string_view call) const {
    const net::Room* room = GetWorld().Get<net::RoomNetwork>().CurrentRoom();
    // The sender is compared with the master at the time the call is handled. Without a sender or
    // a room the call is dropped, and a missing sender is logged as 0.
    if (sender && room && sender->ActorNumber == room->MasterActor()) return true;
    Log::Warning("{} from {}, who is not the master, is dropped", call, sender ? sender->ActorNumber : 0);
    return false;
}

Routine BattleController::setUp() {
    // Set ahead of the first wait, because other code finds the battle through Instance while the
    // loading still runs.
    Instance = Handle<BattleController>(*this);
    GameController& game = GameController::Instance();
    LockCursorPointerDown::Disabled = GameController::IsMobile();
    ApplyControlsLayout();
    PlayerModels.clear();
    SetState(PlayerNetworkState::Joining);
    RoundLenght = ModeInfo.DurationSeconds;
    if (const auto& screens = GameController::Instance().ScreenManager) screens->CloseAll();

    co_await loadPlayerWeapons();
    // The loader reports failure through its Error flag. Leaving here means that this client
    // publishes no record and never announces itself.
    if (AssetManager::Instance().Error) {
        DisableMouseGrab = true;
        game.OnConnectionLost();
        co_return;
    }

    // The master starts from empty teams and publishes them at once, which ends the other clients'
    // wait below.
    if (IsMaster()) {
        Teams = {};
        Teams.Init(ModeInfo);
        SetTeamProp(Teams);
    } else {
        std::optional<BattleTeamsModel> published;
        while (!(published = TeamProp())) co_await Seconds{kPollInterval};
        Teams = *published;
    }

    co_await loadMap();
    // Sets _networkView, through which the announcement at the end is sent. The spawn points and
    // objectives are in place by then.
    InitNetwork();

    PlayerModel = std::make_shared<BattlePlayerModel>();
    const net::MemberPtr local = GetWorld().Get<net::RoomNetwork>().LocalMember();
    PlayerModel->Init(*game.Character, game.SaveData.Uid, local->ActorNumber, GameController::IsMobile());
    BattleExtensions::BattlePlayerModelSet(*local, *PlayerModel);

    StartRoutine(updateStates());
    if (Seams.ShowScreen) Seams.ShowScreen();
    LoadingController::StopLoading();
    if (IsMaster()) SetRoomState(RoomState::NoRoundsYet);

    if (const net::Room* room = GetWorld().Get<net::RoomNetwork>().CurrentRoom()) {
        // Collects the records of members who were here first. A member that has not published one
        // yet is skipped.
        for (const net::MemberPtr& member : room->OtherMembers()) {
            if (auto record = BattleExtensions::BattlePlayerModelGet(member.get())) {
                PlayerModels[member->ActorNumber] = std::move(record);
            }
        }
    }

    // The teams copied earlier may still be empty. A non-master waits until the published ones
    // hold at least one player, so that TeamIdGet chooses a side from filled teams. The master
    // does not wait, since it works on its own Teams.
    if (!IsMaster() && ModeInfo.IsTeamModeNotDuel()) {
        while (true) {
            if (auto published = TeamProp()) {
                int count = 0;
                for (const BattleTeamModel& team : *published->Teams) count += static_cast<int>(team.Models().size());
                if (count >= 1) {
                    Teams = *published;
                    break;
                }
            }
            co_await Seconds{kPollInterval};
        }
    }

    // The team must be settled before the next two steps, because the published record and the
    // announcement both carry TeamId.
    PlayerModels[PlayerModel->ActorId] = PlayerModel;
    PlayerModel->TeamId = Teams.TeamIdGet(*PlayerModel);
    // The team travels in the record ahead of the announcement, so that anyone who joins after it counts this player.
    PublishOwnRecord();
    _networkView->Call("PlayerJoinedRPC", net::Target::All, _viewId, game.Character->Inventory.EquippedSkinAsset(),
                       game.Character->Name, PlayerModel->TeamId);
}

void BattleController::ApplyControlsLayout() {
    GameController& game = GameController::Instance();
    const Settings& settings = game.Settings;
    // Joins the game's controls with those of the battle, each once. The scale is set outright,
    // not multiplied, so applying the layout again does not add up.
    std::vector<Handle<Node>> scaled = game.ControlsToScale;
    for (const Handle<Node>& node : ControlsToScale) {
        if (!std::ranges::count(scaled, node)) scaled.push_back(node);
    }
    for (const Handle<Node>& node : scaled) {
        if (node) node->SetLocalScale({settings.ControlsScale, settings.ControlsScale, 1});
    }
    std::vector<Handle<widgets::CanvasGroup>> faded = game.ControlsToAlpha;
    for (const Handle<widgets::CanvasGroup>& group : ControlsToAlpha) {
        if (!std::ranges::count(faded, group)) faded.push_back(group);
    }
    for (const Handle<widgets::CanvasGroup>& group : faded) {
        if (group) group->SetAlpha(settings.ControlsAlpha);
    }
    const auto named = [&](const std::string& name) {
        return std::ranges::count_if(game.Draggable,
                                     [&](const Handle<Node>& node) { return node && node->Name == name; });
    };
    // Positions are saved by name, so a name borne by two movable controls would be ambiguous.
    // Only names with a saved position are checked, and before any control is moved.
    for (const auto& [name, position] : settings.ControlsPositions) {
        if (named(name) > 1) throw Error("Two movable controls are named {}", name);
    }
    // The controls outlive the battle: one that the player has not moved, or no longer, goes back to where it was
    // authored. Each stands where the player put it for the shape of this screen, and wholly on it.
    for (const Handle<Node>& node : game.Draggable) {
        if (!node) continue;
        auto* authored = node->FindComponent<StorePosition>();
        // Must precede Place, so that the authored position is noted before the control leaves it.
        if (authored) authored->Store();
        const auto stored = settings.ControlsPositions.find(node->Name);
        if (stored != settings.ControlsPositions.end()) {
            ControlsLayout::Place(*node, stored->second);
        } else if (authored) {
            // A control with neither a saved position nor a StorePosition stays where it is, apart
            // from the correction below.
            authored->Restore();
        }
        ControlsLayout::KeepOnScreen(*node);
    }
}

Routine BattleController::loadPlayerWeapons() {
    AssetManager& assets = AssetManager::Instance();
    const auto& character = GameController::Instance().Character;
    for (const InventoryItemPtr& item : character->Inventory.Items()) {
        if (!item->Item || item->Item->Tab != InventoryTab::Weapon || item->Item->Asset.empty()) continue;
        // The empty callback drops the template: the loop only sees to it that each weapon gets
        // loaded, one after the other, and stops at the first error.
        co_await AssetManager::GetWeapon(item->Item->Asset, {*this, [](const TemplateRef&) {}});
        if (assets.Error) co_return;
    }
    // Without an equipped grenade, GrenadeTemplate keeps its value. An error in this load is
    // noticed by setUp, which tests the flag after the routine ends.
    if (const InventoryItemPtr grenade = character->Inventory.EquippedGrenade(); grenade && grenade->Item) {
        co_await AssetManager::GetWeapon(grenade->Item->Asset,
                                         {*this, [this](TemplateRef loaded) { GrenadeTemplate = std::move(loaded); }});
    }
}

void BattleController::InitNetwork() {
    // Uses the view on the node if there is one and adds one otherwise. The id is the same
    // constant on every client, so that a remote call reaches the matching object on the others.
    _networkView = GetNode().GetComponent<net::NetworkView>();
    if (!_networkView) _networkView = GetNode().AddComponent<net::NetworkView>();
    if (_networkView->ViewId() != kViewId) _networkView->SetViewId(kViewId);
    _realtimeClient = GameController::Instance().RealtimeClient;
}

// Nothing in here waits; the co_return at the end makes it a routine that setUp can await. A map
// without a layout, or without an entry for the mode, ends in an Error.
Routine BattleController::loadMap() {
    const Handle<MapInfoController> layout = GetWorld().FindComponent<MapInfoController>();
    if (!layout) throw Error("The map has no layout");
    const auto data = std::ranges::find_if(
        layout->InterestData, [](const MapInfoInterestPoints& points) { return points.Mode == ModeInfo.Mode; });
    if (data == layout->InterestData.end()) throw Error("No interest points for mode: {}", EnumName(ModeInfo.Mode));

    const auto rootOf = [&](InterestPointType type, bool isRequired) -> Handle<Node> {
        const auto found = std::ranges::find_if(data->Points, [&](const auto& point) { return point.Type == type; });
        // The end test comes first, since `found` must not be dereferenced there. A required type
        // needs a point, a root and at least one child; an optional one may yield an empty handle.
        if (isRequired && (found == data->Points.end() || !found->Root || found->Root->Children().empty())) {
            throw Error("No {} for mode: {}", EnumName(type), EnumName(ModeInfo.Mode));
        }
        return found == data->Points.end() ? Handle<Node>() : found->Root;
    };
    const auto activeChildren = [](const Handle<Node>& root) {
        std::vector<Handle<Node>> points;
        for (Node* child : root->Children()) {
            // Switched-off children are left out, so a point can be disabled in the map without
            // deleting it.
            if (child->IsActive()) points.emplace_back(*child);
        }
        return points;
    };
    _spawnPoints = activeChildren(rootOf(InterestPointType::Spawn, true));
    // The second list is filled in team modes only.
    if (ModeInfo.IsTeamMode()) _spawnPointsOther = activeChildren(rootOf(InterestPointType::SpawnOther, true));
    // Emptied in every mode, so that a mode without points or flags is left with empty lists.
    Points.clear();
    FlagPedestals.clear();
    Flags.clear();
    if (ModeInfo.Mode == BattleMode::CapturePoint) CreatePoints(*rootOf(InterestPointType::CapturePoint, true));
    if (ModeInfo.Mode == BattleMode::CaptureFlag) CreateFlags(*rootOf(InterestPointType::Flag, true));
    PlayBox = layout->PlayBox;
    // As a trigger, the box marks the play area without blocking movement.
    if (PlayBox) PlayBox->IsTrigger = true;
    Pickups = LayOutPickups(GetWorld(), *data, PickupTemplates);
    co_return;
}

}  // namespace tarnwick
