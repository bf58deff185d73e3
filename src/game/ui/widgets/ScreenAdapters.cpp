/*
 * Derives a camera angle, canvas matching and node scales from the current screen or from a
 * rectangle's height. The components recompute their result from authored values every frame
 * instead of adjusting the last one, so nothing accumulates and a resized window is followed.
 */
#include "game/ui/widgets/ScreenAdapters.h"

#include "engine/input/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick {

TARNWICK_COMPONENT(CameraFOVAspect);
TARNWICK_COMPONENT(CanvasScalerAdjuster);
TARNWICK_COMPONENT(ScaleWithHeight);
TARNWICK_COMPONENT(ScaleWithScreenAspect);

float ScreenAspect(World& world) {
    // At least 1 pixel on each axis, so that a window of no height does not divide by zero.
    const glm::ivec2 size = glm::max(world.Get<input::Device>().ScreenSize, 1);
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

void CameraFOVAspect::Describe(FieldTable& fields) {
    fields("InitialFOV", InitialFOV);
}

void CameraFOVAspect::OnUpdate() {
    // At 21:9 the ratio to 16:9 is 1.3125, so 31 degrees become about 23.6; at 4:3 it is 0.75 and
    // they become about 41.3.
    if (auto* camera = GetNode().FindComponent<render::Camera>())
        camera->FieldOfView = InitialFOV / (ScreenAspect(GetWorld()) / kReferenceAspect);
}

void CanvasScalerAdjuster::Describe(FieldTable& fields) {
    fields("ThreshHold", ThreshHold);
    fields("css", css);
}

void CanvasScalerAdjuster::OnUpdate() {
    // 16:9 is about 1.778, just below the default 1.78, so such a screen still matches the width.
    const float match = ScreenAspect(GetWorld()) < ThreshHold ? 0.0f : 1.0f;
    for (const Handle<widgets::CanvasScaler>& scaler : css) {
        if (scaler) scaler->MatchWidthOrHeight = match;
    }
}

void ScaleWithHeight::Describe(FieldTable& fields) {
    fields("target", target);
    fields("TargetHeight", TargetHeight);
    fields("MaxIsOne", MaxIsOne);
}

void ScaleWithHeight::OnBind() {
    // An authored height is kept; only 0 takes the target's height at binding.
    if (target && TargetHeight == 0) TargetHeight = target->Height();
}

void ScaleWithHeight::OnUpdate() {
    // A target that had no height when authored gives no scale to keep; it would be infinite.
    if (!target || TargetHeight <= 0) return;
    // With a TargetHeight of 400, a target 300 high gives 0.75 and one 600 high gives 1.5, or 1
    // with MaxIsOne.
    float scale = target->Height() / TargetHeight;
    if (MaxIsOne) scale = std::min(scale, 1.0f);
    GetNode().SetLocalScale(Vector3(scale));
}

void ScaleWithScreenAspect::Describe(FieldTable& fields) {
    fields("TargetAspect", TargetAspect);
}

void ScaleWithScreenAspect::OnUpdate() {
    // With the default 0.5625, an aspect of 0.75 gives a scale of 0.75. Narrower screens stay at
    // 1.
    const float scale = std::min(1.0f, TargetAspect / ScreenAspect(GetWorld()));
    GetNode().SetLocalScale({scale, scale, 1});
}

}  // namespace tarnwick
