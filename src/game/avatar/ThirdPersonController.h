#pragma once

#include "game/avatar/BasePlayerController.h"

namespace tarnwick {

/// An avatar that is seen from outside and can be shot: another player's puppet, or a target dummy. Its hit boxes are
/// colliders on its bones, on the layer "Network Player"; the one on the node named "head" gives head shots.
class ThirdPersonController : public BasePlayerController {
public:
    /// Where the name plate hangs.
    Handle<Node> UIHolder;
    /// The figure.
    Handle<Node> CharModel;
    /// While the death pose is shown.
    bool ShowDying = false;

    std::string_view PathToGun() const override;

protected:
    void Describe(FieldTable& fields) override;

    bool IsPosedDead() const;
    /// Falls, and ends when the body has lain for long enough.
    Routine ShowDeath();
};

}  // namespace tarnwick
