/*
 * Keeps one flag per pickup, whether it can be taken, and lets the picture follow it. A touch runs
 * through OnTriggerEnter, which lets the avatar use the pickup first and then sends a request that
 * ends in SetAvailable on the master; the other clients learn the result in Serialize. Both of
 * these write just _available and _respawnAt, while OnUpdate compares _available with _shown and
 * starts the animation, so a change from either side looks the same. LayOutPickups creates the
 * pickups and numbers their views.
 */
#include "game/battle/PickupController.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/World.h"
#include "game/avatar/BasePlayerController.h"
#include "game/avatar/CombatEffects.h"
#include "game/avatar/GameAudioClips.h"
#include "game/battle/MapInfoController.h"
#include "game/core/AudioManager.h"
#include "game/core/MyExtensions.h"

namespace tarnwick {

TARNWICK_COMPONENT(PickupController);
// Open to anyone because whichever client takes the pickup has to report it; SetStateRPC itself
// sorts out which requests count.
TARNWICK_REMOTE_CALL(PickupController, SetStateRPC, Anyone);

namespace {

/// Seconds after a request in which this client's touches take nothing more; the master answers well within it.
constexpr double kAnswerWait = 1;

}  // namespace

void PickupController::Describe(FieldTable& fields) {
    fields("Type", Type);
    fields("RespawnInSeconds", RespawnInSeconds);
    fields("RotationSpeed", RotationSpeed);
    fields("FloatAmplitude", FloatAmplitude);
    fields("FloatSpeedMultiplier", FloatSpeedMultiplier);
}

void PickupController::OnBind() {
    _networkView = GetNode().Require<net::NetworkView>();
    _audio = GetNode().GetComponent<audio::AudioSource>();
}

void PickupController::SetViewId(int viewId) {
    // Fetches the view itself, so that it works whether or not OnBind has run.
    _networkView = GetNode().Require<net::NetworkView>();
    _networkView->SetViewId(viewId);
}

// _respawnAt and _askedAt are read off this clock, so compare them with Now() and not with the
// game clock that drives the bobbing.
double PickupController::Now() const {
    const net::RoomNetwork& network = GetWorld().Get<net::RoomNetwork>();
    return network.CurrentRoom() ? network.Time() : GetClock().Time();
}

bool PickupController::IsMaster() const {
    return _networkView->IsMine();
}

void PickupController::SetAvailable(bool available) {
    // A repeated request must not move the return time. Taken at 100 with 25 seconds to wait, the
    // pickup is due at 125; a second "false" at 110 stops here and leaves it at 125.
    if (_available == available) return;
    _available = available;
    if (available) {
        _respawnAt.reset();
    } else {
        _respawnAt = Now() + RespawnInSeconds;
    }
}

void PickupController::SetStateRPC(bool available, const net::MemberPtr& sender) {
    if (!IsMaster()) return;
    // Another member may only take a pickup away. A call from the local member, or one without a
    // sender, may also bring it back.
    if (available && sender && !sender->IsLocal) {
        Log::Warning("Player {} cannot bring back a pickup", sender->ActorNumber);
        return;
    }
    SetAvailable(available);
}

void PickupController::Serialize(net::Stream& stream) {
    // The same stream call writes the copy on the owner and overwrites it on a reader, so the
    // member stays untouched until the direction is known and the value is seen to differ. Without
    // the check for equality, each further state received while the pickup is away would push
    // _respawnAt later.
    bool available = _available;
    stream(available);
    if (stream.IsWriting() || available == _available) return;
    _available = available;
    // The owner wrote it at StateTime on the shared clock, which is as close to the taking as this client knows.
    if (available) {
        _respawnAt.reset();
    } else {
        // A state written at 40.0 and received at 40.2 gives 65.0 with the default wait, not 65.2,
        // so a client that takes over as master keeps nearly the same schedule.
        _respawnAt = _networkView->StateTime() + RespawnInSeconds;
    }
}

void PickupController::OnTriggerEnter(physics::Collider& other) {
    if (!_available) return;
    // _available stays true here until the master's state comes back, so without this wait a
    // second touch would use the same pickup twice.
    if (_askedAt && Now() - *_askedAt < kAnswerWait) return;
    const Handle<BasePlayerController> avatar = other.GetNode().GetComponent<BasePlayerController>();
    if (!avatar || !avatar->IsMain()) return;
    // An avatar that has no use for the pickup returns false. Nothing is sent and _askedAt stays
    // as it was, so a later touch can try again at once.
    if (!avatar->OnPickup(Type)) return;
    _askedAt = Now();
    net::RoomNetwork& network = GetWorld().Get<net::RoomNetwork>();
    // Outside a room this client is its own master.
    if (!network.CurrentRoom()) return SetStateRPC(false, network.LocalMember());
    _networkView->Call("SetStateRPC", net::Target::Master, false);
}

void PickupController::OnUpdate() {
    // The master brings it back; so does a new master, from when it saw it go.
    if (!_available && IsMaster()) {
        if (!_respawnAt) _respawnAt = Now() + RespawnInSeconds;
        if (Now() >= *_respawnAt) SetAvailable(true);
    }
    if (_available != _shown) {
        // Noted before the routine starts, so that each change starts one animation and not a new
        // one every frame.
        _shown = _available;
        StartRoutine(appear(_shown));
    }

    Node& node = GetNode();
    const float turn = RotationSpeed * DeltaTime();
    node.Rotate(Type == PickupType::Med ? Vector3(0, turn, 0) : Vector3(0, 0, turn));
    // The phase comes from the absolute game time, not from a sum of frames, so the height does
    // not drift. With the defaults it swings between -0.3 and 0.3 and repeats about every 3.14
    // seconds. The local position is overwritten whole, so the pickup has to be the child of a
    // node that marks its place.
    const double phase = GetClock().Time() * FloatSpeedMultiplier;
    node.SetLocalPosition({0, FloatAmplitude * static_cast<float>(std::sin(phase)), 0});
}

Routine PickupController::appear(bool available) {
    Node& node = GetNode();
    // Stops a scaling still under way; otherwise a pickup that returns while it shrinks would have
    // two tweens setting its scale.
    StopTweens(node);
    const float seconds = available ? kAppearSeconds : kVanishSeconds;
    const Tween tween = TweenScale(node, Vector3(available ? 1.0f : 0.0f), seconds).SetEase(Ease::Linear);
    if (!available) Effects::Play(GetWorld(), Effects::Pickup, node.Position());
    if (available && _audio) {
        AudioManager::Play([](GameAudioClips& clips) { return clips.BonusAppear; },
                           MyExtensions::SetAudioSource(_audio, kSoundDistance, true));
    }
    co_await tween;
}

std::vector<Handle<PickupController>> LayOutPickups(World& world, const MapInfoInterestPoints& layout,
                                                    const std::vector<TemplateRef>& templates) {
    // Reads the kind from the template's stored components, without instantiating it. A component
    // with no stored "Type" counts as Med, the field's default, and a template without a
    // PickupController gives an empty value that matches no kind.
    const auto kindOf = [](const TemplateRef& original) -> std::optional<PickupType> {
        for (const ElementDef& component : original->Root.Components) {
            if (component.Tag != "PickupController") continue;
            const std::string* type = component.Find("Type");
            return type ? ParseEnum<PickupType>(*type) : PickupType::Med;
        }
        return std::optional<PickupType>();
    };
    // This order decides the view ids, so changing it renumbers the pickups. With 3 ammunition
    // points and 2 armour points, ammunition gets 300 to 302, armour 303 and 304, and the medkits
    // start at 305. A kind without points uses up no ids.
    constexpr std::pair<PickupType, InterestPointType> kKinds[] = {{PickupType::Ammo, InterestPointType::PickupAmmo},
                                                                   {PickupType::Armor, InterestPointType::PickupArmor},
                                                                   {PickupType::Med, InterestPointType::PickupMed}};
    std::vector<Handle<PickupController>> made;
    int viewId = PickupController::kFirstViewId;
    for (const auto& [kind, pointType] : kKinds) {
        const auto entry = std::ranges::find(layout.Points, pointType, &MapInfoIterestPoint::Type);
        if (entry == layout.Points.end() || !entry->Root) continue;
        const std::vector<Node*> points = MyExtensions::GetChildren(*entry->Root);
        if (points.empty()) continue;
        const auto original =
            std::ranges::find_if(templates, [&](const TemplateRef& each) { return each && kindOf(each) == kind; });
        if (original == templates.end()) throw Error("No pickup template of the kind {}", EnumName(kind));
        for (Node* point : points) {
            Node& pickup = world.Instantiate(*original, Handle<Node>(*point));
            const Handle<PickupController> controller = pickup.Require<PickupController>();
            controller->SetViewId(viewId++);
            made.push_back(controller);
        }
    }
    return made;
}

}  // namespace tarnwick
