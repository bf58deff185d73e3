#pragma once

#include "engine/scene/Component.h"

namespace tarnwick::render {

class DrawQueue;

/// Base of all that cameras draw. It shows while it is enabled, to cameras whose mask has its node's layer.
class Renderer : public Component {
public:
    /// Adds what it shows to one camera's queue. It changes nothing in the scene.
    virtual void Submit(DrawQueue& queue) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tarnwick::render
