/*
 * Works out the camera's position from the mesh's box measured in the camera's own axes, so where
 * the camera stood before has no influence.
 */
#include "compiler/previews/Framing.h"

#include "engine/scene/Node.h"

namespace tarnwick::compiler::previews {

void Frame(render::Camera& camera, const render::Mesh& mesh, Quaternion rotation, float share) {
    const Quaternion view = camera.GetNode().Rotation();
    const Quaternion toView = glm::inverse(view) * rotation;
    render::Bounds box;
    for (const render::Vertex& vertex : mesh.Vertices) box.Add(toView * vertex.Position);
    const Vector3 size = box.Size(), centre = box.Center();
    const float tangent = std::tan(glm::radians(camera.FieldOfView / 2));
    // With an aspect of 2 and a share of 0.5, a box 4 wide and 1 high gives max(0.5, 2 / 2) / 0.5
    // = 2.
    const float halfHeight = std::max(size.y / 2, size.x / 2 / camera.Aspect()) / share;
    // The nearest face is what must fit, so the distance is measured from it.
    const float distance = halfHeight / tangent + size.z / 2;
    camera.GetNode().SetPosition(view * Vector3(centre.x, centre.y, centre.z - distance));
    camera.NearClipPlane = std::max(0.01f, distance - size.z);
    camera.FarClipPlane = distance + size.z;
}

}  // namespace tarnwick::compiler::previews
