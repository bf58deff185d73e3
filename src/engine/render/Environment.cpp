/*
 * Makes an Environment known to the world's Stage for as long as it is enabled. OnEnable appends
 * it, so Stage::Environments stays in the order of enabling, and hands over its lightmaps if it
 * has any; OnDisable undoes both.
 */
#include "engine/render/Environment.h"

#include "engine/render/Stage.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick::render {

TARNWICK_COMPONENT(Environment);

void Atmosphere::Describe(FieldTable& fields) {
    fields("SunDirection", SunDirection);
    fields("SunColor", SunColor);
    fields("AmbientSky", AmbientSky);
    fields("AmbientGround", AmbientGround);
    fields("SkyTop", SkyTop);
    fields("SkyHorizon", SkyHorizon);
    fields("SkyBottom", SkyBottom);
    fields("SunDisc", SunDisc);
    fields("CloudColor", CloudColor);
    fields("CloudCover", CloudCover);
    fields("FogStart", FogStart);
    fields("FogEnd", FogEnd);
    fields("FogStrength", FogStrength);
}

void Environment::Describe(FieldTable& fields) {
    Atmosphere::Describe(fields);
    fields("Lightmaps", Lightmaps);
}

void Environment::OnEnable() {
    Stage& stage = GetWorld().Get<Stage>();
    stage.Environments.push_back(this);
    if (!Lightmaps.empty()) stage.Lightmaps = Lightmaps;
}

void Environment::OnDisable() {
    Stage& stage = GetWorld().Get<Stage>();
    std::erase(stage.Environments, this);
    // Cleared only while they equal this one's own: an environment enabled later may have replaced
    // them, and its lightmaps must stay.
    if (stage.Lightmaps == Lightmaps) stage.Lightmaps.clear();
}

}  // namespace tarnwick::render
