#include "game/ui/widgets/BlurMainCamera.h"

#include "engine/input/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldTable.h"
#include "game/core/GameController.h"

namespace tarnwick {
namespace {

/// Runs on the root object, so that it finishes even when the menu closes meanwhile: the camera must not stay
/// blurred or go on drawing into the texture.
Routine TakeBlurredShot(Handle<BlurMainCamera> owner) {
    const Handle<render::Camera> camera = render::Camera::Main();
    if (!camera) co_return;
    const Handle<render::BlurEffect> blur = camera->GetNode().GetComponent<render::BlurEffect>();
    if (!blur) co_return;
    const glm::ivec2 size = glm::max(camera->GetWorld().Get<input::Device>().ScreenSize, 1);
    blur->SetEnabled(true);
    const std::shared_ptr<render::RenderTexture> texture = render::RenderTexture::Create(size.x, size.y);
    camera->TargetTexture = texture;
    co_await EndOfFrame{};
    if (blur) blur->SetEnabled(false);
    if (camera && camera->TargetTexture == texture) camera->TargetTexture = nullptr;
    // A menu that closed meanwhile shows nothing, and the texture goes with this frame.
    if (!owner || !owner->IsActiveAndEnabled() || !owner->Image) co_return;
    owner->Image->SetTexture(texture);
    owner->Image->GetNode().SetActive(true);
}

}  // namespace

TARNWICK_COMPONENT(BlurMainCamera);

void BlurMainCamera::Describe(FieldTable& fields) {
    fields("Image", Image);
}

void BlurMainCamera::OnEnable() {
    GameController::Instance().StartRoutine(TakeBlurredShot(*this));
}

void BlurMainCamera::OnDisable() {
    if (!Image) return;
    Image->GetNode().SetActive(false);
    // The texture dies with its last reference, which the image held.
    Image->SetTexture(nullptr);
}

}  // namespace tarnwick
