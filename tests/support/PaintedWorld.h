/*
 * Pairs an offscreen window with a test world. The window base comes first, so it is built before
 * the world and destroyed after it.
 */
#pragma once

#include "engine/app/Window.h"
#include "engine/render/Painter.h"
#include "support/TestWorld.h"

namespace tarnwick {

/// A test world that really draws, into memory.
class PaintedWorld : private Window, public TestWorld {
public:
    explicit PaintedWorld(glm::ivec2 size, assets::Ref<assets::Bundle> content = nullptr)
        : Window({.Size = size, .IsOffscreen = true}), TestWorld(std::move(content)) {
        Connect(Get<input::Device>());
        Get<render::Painter>();
    }

    render::Image Screenshot() { return Get<render::Painter>().Screenshot(); }
};

}  // namespace tarnwick
