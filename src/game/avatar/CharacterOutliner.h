#pragma once

#include "engine/base/Routine.h"
#include "engine/scene/Node.h"

namespace tarnwick {

/// On a battle avatar: gives a remote player a coloured rim in team modes, red for an enemy, cyan and seen through
/// walls for a team mate.
class CharacterOutliner : public Component {
public:
    static constexpr float kWidth = 0.05f;
    static constexpr float kAlpha = 0.75f;

    void OutlineEnemy();
    /// Done within its first step.
    Routine OutlineFriend();

private:
    void outline(const Color& tint, bool isSeenThroughWalls);
};

}  // namespace tarnwick
