/*
 * Builds three nodes from markup, restores their lightmap settings in one call and checks the
 * renderers, the stage's lightmap count and which markers remain.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/render/Stage.h"
#include "game/battle/LightmapParams.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

TEST(LightmapParams, PutsBackEachRenderersLightingAndAsManyLightmapsAsTheHighestIndexNeeds) {
    TestWorld world(OpenTestContent());
    world.Make(R"(<node name="set">
        <node name="wall"><MeshRenderer/><LightmapParams lightmapIndex="0" lightmapScaleOffset="0.5 0.5 0 0"/></node>
        <node name="roof"><MeshRenderer/><LightmapParams lightmapIndex="3" lightmapScaleOffset="0.25 0.25 0.5 0"/></node>
        <node name="bare"><LightmapParams lightmapIndex="7"/></node>
      </node>)");
    LightmapParams::RestoreAll(true);
    // Index 3 is the highest on a node with a renderer, so indices 0 to 3 need four lightmaps.
    // Counting the bare node's 7 would give eight.
    EXPECT_EQ(world.Get<render::Stage>().Lightmaps.size(), 4u);
    const auto renderers = world.Root().GetComponentsInChildren<render::MeshRenderer>();
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[1]->LightmapIndex, 3);
    EXPECT_EQ(renderers[1]->LightmapScaleOffset, Vector4(0.25f, 0.25f, 0.5f, 0));
    // The used markers are counted only after frames have run, which lets their removal take
    // effect.
    world.RunFrames();
    // The markers of renderers are gone; the one without a renderer was skipped and stays.
    EXPECT_EQ(world.Root().GetComponentsInChildren<LightmapParams>().size(), 1u);
}

}  // namespace
}  // namespace tarnwick
