/*
 * Sweeps a sphere ahead of the bullet on start and on each update, and plays a sound for an avatar
 * view that the sweep meets for the first time. The list of views already met carries over between
 * sweeps, which keeps a later frame from repeating the sound.
 */
#include "game/avatar/BulletWhizzingController.h"

#include "engine/physics/Physics.h"
#include "engine/room/NetworkView.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/NodeTweens.h"
#include "game/core/AudioManager.h"
#include "game/core/MyExtensions.h"

namespace tarnwick {

TARNWICK_COMPONENT(BulletWhizzingController);

void BulletWhizzingController::Describe(FieldTable& fields) {
    fields("MaxDistance", MaxDistance);
}

void BulletWhizzingController::whizzPastAvatars() {
    static const LayerMask kAvatars = LayerMask::Of({"Network Player", "Player"});
    if (!AudioManager::SfxEnabled()) return;
    if (!audioSource) audioSource = GetNode().Require<audio::AudioSource>();
    audioSource->Volume = AudioManager::Volume();

    const physics::Ray ahead{GetNode().Position(), GetNode().Forward()};
    auto& physics = GetWorld().Get<physics::Physics>();
    for (const physics::Hit& hit : physics.SphereCastAll(ahead, MaxDistance, MaxDistance, kAvatars)) {
        const auto avatar = hit.Collider->GetNode().GetComponentInParent<net::NetworkView>();
        // Several colliders can lead up to the same view. If one sweep hits two of them, the first
        // adds the view and the second is skipped here.
        if (!avatar || std::ranges::count(savedPlayers, avatar) > 0) continue;
        // Entries that now compare equal to null are dropped before the list grows.
        std::erase(savedPlayers, nullptr);
        savedPlayers.push_back(avatar);
        playWhizz();
    }
}

void BulletWhizzingController::playWhizz() {
    constexpr float kHeardWithin = 3, kSeconds = 2;
    // The sound stays behind, where the bullet passed.
    Node& node = GetWorld().CreateNode("whizz");
    node.SetPosition(GetNode().Position());
    auto& source = node.AddComponent<audio::AudioSource>();
    AudioManager::Play(&GameAudioClips::RandomBulletWhizzing, MyExtensions::SetAudioSource(source, kHeardWithin, true));
    DestroyAfter(node, kSeconds);
}

}  // namespace tarnwick
