/*
 * Turns a hit marker towards the shooter's place on the screen, at creation and on each update,
 * while a delayed fade and a timed removal run beside it. Without a camera, a shooter or a marker
 * holder, the last rotation stays.
 */
#include "game/avatar/PlayerMarkerController.h"

#include "engine/input/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/NodeTweens.h"
#include "engine/widgets/Image.h"
#include "game/avatar/NetworkPlayerController.h"

namespace tarnwick {

TARNWICK_COMPONENT(PlayerMarkerController);

float PlayerMarkerController::RollTowards(Vector3 screenPoint, glm::ivec2 screenSize) {
    const Vector2 offset = Vector2(screenPoint) - Vector2(screenSize / 2);
    // The angle counts from the right, so 90 comes off for an upward arrow: a point straight above
    // gives 90 - 90 = 0, one to the right 0 - 90 = -90.
    const float angle = glm::degrees(std::atan2(offset.y, offset.x));
    // What is behind the camera projects to the opposite side.
    return (screenPoint.z < 0 ? 180 - angle : angle) - 90;
}

void PlayerMarkerController::OnCreate() {
    constexpr float kFullSeconds = 0.6f, kFadeSeconds = 1.2f, kLifeSeconds = 2.6f;
    aim();
    GetNode()
        .GetComponentInChildren<widgets::Image>()
        ->FadeTo(0, kFadeSeconds)
        .SetDelay(kFullSeconds)
        .SetEase(Ease::OutCubic);
    // The fade ends after 0.6 + 1.2 = 1.8 s, well before the node goes.
    DestroyAfter(GetNode(), kLifeSeconds);
}

void PlayerMarkerController::aim() {
    const auto camera = render::Camera::Main();
    const NetworkPlayerController* shooter = PlayerController.Get();
    if (!camera || !shooter || !shooter->MarkerHolder) return;
    const Vector3 point = camera->WorldToScreenPoint(shooter->MarkerHolder->Position());
    GetNode().SetRotation(AngleAxis(RollTowards(point, GetWorld().Get<input::Device>().ScreenSize), kForward));
}

}  // namespace tarnwick
