/*
 * Rebuilds the stage's lightmap list from the markers in the current world and gives each usable
 * marker's renderer its index and scale back. The markers hold the data, and the static functions
 * look for them on inactive nodes too. RestoreAll has to run before RemoveAll, which discards that
 * data.
 */
#include "game/battle/LightmapParams.h"

#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Stage.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"

namespace tarnwick {

TARNWICK_COMPONENT(LightmapParams);

void LightmapParams::Describe(FieldTable& fields) {
    fields("lightmapDir", lightmapDir);
    fields("lightmapColor", lightmapColor);
    fields("lightmapIndex", lightmapIndex);
    fields("lightmapScaleOffset", lightmapScaleOffset);
}

void LightmapParams::RestoreAll(bool removeAfterwards, bool) {
    World& world = World::Current();
    std::vector<assets::Ref<render::Texture>> lightmaps;
    for (LightmapParams* marker : world.Root().GetComponentsInChildren<LightmapParams>(Include::Inactive)) {
        const Handle<render::MeshRenderer> renderer = marker->GetNode().GetComponent<render::MeshRenderer>();
        // A marker skipped here also escapes removeAfterwards; RemoveAll still takes it.
        if (!renderer || marker->lightmapIndex < 0) continue;
        renderer->LightmapIndex = marker->lightmapIndex;
        renderer->LightmapScaleOffset = marker->lightmapScaleOffset;
        // Indices 0 and 3 give a list of four with 1 and 2 empty; on a shared index the later
        // marker's map wins.
        if (static_cast<int>(lightmaps.size()) <= marker->lightmapIndex) lightmaps.resize(marker->lightmapIndex + 1);
        lightmaps[marker->lightmapIndex] = marker->lightmapColor;
        Log::Info("RESTORED: {} dir: {} color: {}", marker->GetNode().Name,
                  marker->lightmapDir ? marker->lightmapDir->Name : "null",
                  marker->lightmapColor ? marker->lightmapColor->Name : "null");
        if (removeAfterwards) marker->DestroyComponent();
    }
    // Replaces the whole list, so without a usable marker the stage ends with no lightmaps.
    world.Get<render::Stage>().Lightmaps = std::move(lightmaps);
}

void LightmapParams::RemoveAll() {
    for (LightmapParams* marker : World::Current().Root().GetComponentsInChildren<LightmapParams>(Include::Inactive)) {
        marker->DestroyComponent();
    }
}

}  // namespace tarnwick
