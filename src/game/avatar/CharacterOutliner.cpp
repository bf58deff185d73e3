/*
 * Puts the same kind of rim on each mesh renderer beneath the node; the two public methods differ
 * only in colour and visibility through walls.
 */
#include "game/avatar/CharacterOutliner.h"

#include "engine/render/MeshRenderer.h"

namespace tarnwick {

void CharacterOutliner::OutlineEnemy() {
    outline(*Color::Parse("#F31F1F"), false);
}

Routine CharacterOutliner::OutlineFriend() {
    outline(*Color::Parse("#00FFFF"), true);
    // Nothing is awaited; this line alone makes the method a coroutine.
    co_return;
}

void CharacterOutliner::outline(const Color& tint, bool isSeenThroughWalls) {
    for (render::MeshRenderer* renderer : GetNode().GetComponentsInChildren<render::MeshRenderer>()) {
        renderer->Tint = Colors::White;
        renderer->Rim = render::Outline{tint.WithAlpha(kAlpha), kWidth, isSeenThroughWalls};
    }
}

TARNWICK_COMPONENT(CharacterOutliner);

}  // namespace tarnwick
