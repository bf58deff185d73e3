#pragma once

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/World.h"

namespace tarnwick::render {

class Camera;
class Environment;
class Renderer;

/// All that there is to draw: `world.Get<Stage>()`. It is plain state and needs no graphics card; a painter, where
/// there is one, turns it into a picture every frame.
struct Stage : System {
    /// Painted over the screen after every camera. It stays as it is until its author, the UI, changes it.
    DrawList Overlay;
    /// False in a client that draws nothing, where work for the eye alone can be skipped.
    bool IsPainted = false;
    /// What renderers name by their LightmapIndex; an entry may be null. An environment sets them when it is enabled.
    std::vector<assets::Ref<Texture>> Lightmaps;

    // Those that are active and enabled, in the order in which they became so. Each lists itself.
    std::vector<Camera*> Cameras;
    std::vector<Environment*> Environments;
    std::vector<Renderer*> Renderers;
};

}  // namespace tarnwick::render
