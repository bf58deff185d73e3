#pragma once

#include "engine/scene/Component.h"

namespace tarnwick {

/// The flash at a muzzle. It takes its place from where it stands when it starts, and destroys its own node.
class ShootEffectController : public Component {
public:
    float Duration = 0.067f;
    /// How far it may be shifted along its parent's x and z.
    float RandomDelta = 0.05f;

private:
    void Describe(FieldTable& fields) override;
    void OnStart() override;
    void OnPhysicsStep() override { faceCamera(); }

    void faceCamera();
};

}  // namespace tarnwick
