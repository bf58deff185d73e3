#pragma once

#include "engine/physics/StaticCollider.h"
#include "support/TestWorld.h"

namespace tarnwick::physics {

/// A map under construction: a floor at height 0, and whatever a test adds before it calls Build.
struct Arena {
    Arena() { Box({-100, -1, -100}, {100, 0, 100}); }

    void Box(Vector3 min, Vector3 max) { Geometry->Boxes.push_back({(min + max) / 2.0f, max - min}); }
    /// Rises towards +z, before it is turned about its middle.
    void Ramp(Vector3 min, Vector3 max, float yaw = 0) {
        auto& corners = Geometry->Hulls.emplace_back();
        for (const float x : {-0.5f, 0.5f}) {
            for (const Vector3& corner : {Vector3(x, -0.5f, -0.5f), Vector3(x, -0.5f, 0.5f), Vector3(x, 0.5f, 0.5f)}) {
                corners.push_back((min + max) / 2.0f + Euler(0, yaw, 0) * (corner * (max - min)));
            }
        }
    }

    void Build(World& world) const {
        Node& node = world.CreateNode("map");
        node.SetLayer(Layer("map"));
        node.AddComponent<StaticCollider>([this](StaticCollider& collider) { collider.Geometry = Geometry; });
    }

    std::shared_ptr<CollisionGeometry> Geometry = std::make_shared<CollisionGeometry>();
};

}  // namespace tarnwick::physics
