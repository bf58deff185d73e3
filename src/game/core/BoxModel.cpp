/*
 * Builds one mesh from the described boxes when the component is bound and gives it to the
 * MeshRenderer on the same node, which must exist.
 */
#include "game/core/BoxModel.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick {

TARNWICK_COMPONENT(BoxModel);

void BoxModel::Box::Describe(FieldTable& fields) {
    fields("Center", Center);
    fields("Size", Size);
    fields("Color", Tint);
    fields("Glow", Glow);
}

void BoxModel::Describe(FieldTable& fields) {
    fields("Box", Boxes);
}

void BoxModel::OnBind() {
    constexpr float kFullGlow = 255;
    auto mesh = std::make_shared<render::Mesh>();
    for (const Box& box : Boxes) {
        render::Vertex style;
        style.Tint = render::Pixel::From(box.Tint);
        // Clamped first, since converting a float beyond the range of uint8_t is undefined. The
        // cast drops the fraction: 0.5 gives 127.
        style.Glow = static_cast<std::uint8_t>(Clamp01(box.Glow) * kFullGlow);
        mesh->AddBox(box.Center, box.Size, style);
    }
    mesh->EndPart(render::Material{});
    GetNode().Require<render::MeshRenderer>().SetMesh(std::move(mesh));
}

}  // namespace tarnwick
