#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Image.h"

namespace tarnwick {

/// Shows on the raw image of its node what a camera sees: the camera draws into a texture of `Size` pixels instead
/// of the window, for as long as this component is enabled.
class CameraPicture : public Component {
    void Describe(FieldTable& fields) override {
        fields("Camera", _camera);
        fields("Size", _size);
        if (_size.x < 1 || _size.y < 1) fields.Fail("expected a size of at least 1 by 1");
    }

    void OnEnable() override {
        const auto texture = render::RenderTexture::Create(Round(_size.x), Round(_size.y));
        if (_camera) _camera->TargetTexture = texture;
        GetNode().Require<widgets::RawImage>().SetTexture(texture);
    }

    void OnDisable() override {
        if (_camera) _camera->TargetTexture = nullptr;
        GetNode().Require<widgets::RawImage>().SetTexture(nullptr);
    }

    Handle<render::Camera> _camera;
    Vector2 _size{256, 256};
};

TARNWICK_COMPONENT(CameraPicture);

}  // namespace tarnwick
