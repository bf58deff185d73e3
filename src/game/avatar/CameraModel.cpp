/*
 * Points a camera at a new render texture and hands the same texture to a raw image, then undoes
 * both. The camera and the image each hold a reference, so Disable has to clear the two of them.
 */
#include "game/avatar/CameraModel.h"

#include "engine/input/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Image.h"
#include "game/avatar/CharacterEquipper.h"

namespace tarnwick {

void CameraModel::Enable(widgets::RawImage& image) {
    // Neither side may fall below 1: a screen of 0 by 720 gives a texture of 1 by 720.
    const glm::ivec2 screen = glm::max(GetWorld().Get<input::Device>().ScreenSize, 1);
    const auto texture = render::RenderTexture::Create(screen.x, screen.y);
    Controls.Camera->TargetTexture = texture;
    image.SetTexture(texture);
    _image = Handle<widgets::RawImage>(image);
    GetNode().SetActive(true);
    image.SetEnabled(true);
    Node& model = Controls.Model->GetNode();
    const Vector3 angles = model.EulerAngles();
    model.SetEulerAngles({angles.x, kYaw, angles.z});
}

void CameraModel::Disable() {
    // Keeps the texture at hand for the comparison below, which leaves an image alone if it shows
    // something else by now.
    const std::shared_ptr<render::RenderTexture> texture = std::move(Controls.Camera->TargetTexture);
    Controls.Camera->TargetTexture = nullptr;
    // The image lets go too, so that the texture goes now rather than when the image next shows something else.
    if (_image && texture && _image->GetTexture() == texture) _image->SetTexture(nullptr);
    _image = {};
    GetNode().SetActive(false);
}

TARNWICK_COMPONENT(CameraModel);

}  // namespace tarnwick
