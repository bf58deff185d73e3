/*
 * Turns a camera's node, field of view and target size into matrices, and converts between screen
 * pixels and world points. HalfExtent is the shared base: the projection and both point
 * conversions scale by it, so they agree with each other. Enabled cameras list themselves on their
 * world's Stage, and Main searches the current world's list.
 */
#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/input/Device.h"
#include "engine/render/Stage.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick::render {

TARNWICK_COMPONENT(Camera);
TARNWICK_COMPONENT(BlurEffect);

Handle<Camera> Camera::Main() {
    for (Camera* camera : World::Current().Get<Stage>().Cameras) {
        if (camera->IsMain) return camera;
    }
    return nullptr;
}

Vector2 Camera::PixelSize() const {
    // At least 1 each way, so that Aspect and WorldToScreenPoint's inverse never divide by 0.
    return glm::max(TargetTexture ? TargetTexture->Size() : GetWorld().Get<input::Device>().ScreenSize, 1);
}

float Camera::Aspect() const {
    const Vector2 size = PixelSize();
    return size.x / size.y;
}

Vector2 Camera::HalfExtent() const {
    constexpr float kNarrowest = 1, kWidest = 179;
    // At 60 degrees and 1920 by 1080 pixels this is about (1.03, 0.58). The clamp keeps the
    // tangent above 0 and finite.
    return Vector2(Aspect(), 1) * std::tan(glm::radians(std::clamp(FieldOfView, kNarrowest, kWidest)) / 2);
}

Matrix Camera::ViewMatrix() const {
    const Quaternion inverse = glm::conjugate(GetNode().Rotation());
    Matrix view = glm::mat4_cast(inverse);
    // The view moves first and turns second, so the negated position has to be turned as well.
    view[3] = Vector4(inverse * -GetNode().Position(), 1);
    return view;
}

Matrix Camera::ProjectionMatrix() const {
    const Vector2 half = HalfExtent() * NearClipPlane;
    return glm::frustumLH_NO(-half.x, half.x, -half.y, half.y, NearClipPlane, FarClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 point) const {
    constexpr float kLeastDepth = 1e-6f;
    const Vector3 local = GetNode().InverseTransformDirection(point - GetNode().Position());
    // A point level with the eye would divide by 0. Only the divisor changes; the returned z stays
    // the true depth.
    const float depth = std::abs(local.z) < kLeastDepth ? kLeastDepth : local.z;
    return {(Vector2(local) / (HalfExtent() * depth) + 1.0f) / 2.0f * PixelSize(), local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 point) const {
    // Pixel 960 of 1920 gives 0 and the right edge gives 1, before scaling. z is depth along the
    // view axis, not distance from the eye.
    const Vector2 atOneMetre = (Vector2(point) / PixelSize() * 2.0f - 1.0f) * HalfExtent();
    return GetNode().Position() + GetNode().TransformDirection(Vector3(atOneMetre, 1) * point.z);
}

Camera::Ray Camera::ScreenPointToRay(Vector2 point) const {
    // The step is one metre deep, so it is longer than 1 off the middle. Scaling it before
    // normalising puts the origin on the flat near plane.
    const Vector3 step = ScreenToWorldPoint({point, 1}) - GetNode().Position();
    return {GetNode().Position() + step * NearClipPlane, glm::normalize(step)};
}

void Camera::Describe(FieldTable& fields) {
    fields("IsMain", IsMain);
    fields("Order", Order);
    fields("Mask", Mask);
    fields("Clear", Clear);
    fields("Background", Background);
    fields("FieldOfView", FieldOfView);
    fields("NearClipPlane", NearClipPlane);
    fields("FarClipPlane", FarClipPlane);
}

void Camera::OnEnable() {
    GetWorld().Get<Stage>().Cameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(GetWorld().Get<Stage>().Cameras, this);
}

void BlurEffect::Describe(FieldTable& fields) {
    fields("Radius", Radius);
}

}  // namespace tarnwick::render
