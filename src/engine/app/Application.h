#pragma once

#include <chrono>
#include <optional>

#include "engine/app/Window.h"
#include "engine/scene/World.h"

namespace tarnwick {

/// A world that runs by the wall clock, in a window or without one.
class Application {
public:
    struct Options {
        /// None: no drawing and no sound. Layout, hit testing, physics and the network work the same.
        std::optional<Window::Options> Screen;
        /// The screen's size when there is no window.
        glm::ivec2 HeadlessSize{1280, 720};
        bool MouseActsAsFinger = false;
        /// Ignores the device's target frame rate.
        bool IsUncapped = false;
    };

    Application(const Options& options, assets::Ref<assets::Bundle> content);

    World& GetWorld() { return _world; }
    bool IsQuitting() const { return _device.IsQuitting; }

    /// Waits until the next frame is due, and runs it.
    void RunFrame();

    /// Where the wall time of the last frame went, in seconds, the wait for it not counted.
    struct FrameTimes {
        double Total = 0;
        /// Painting and presenting the picture; the rest of the total is the game's own work.
        double Drawing = 0;
    };
    const FrameTimes& LastFrame() const { return _lastFrameTimes; }

private:
    using WallClock = std::chrono::steady_clock;

    bool _isUncapped;
    /// Declared before the world, whose textures and buffers need the window's context until they are gone.
    std::unique_ptr<Window> _window;
    World _world;
    input::Input& _input;
    input::Device& _device;
    std::optional<WallClock::time_point> _lastFrame;
    FrameTimes _lastFrameTimes;
    WallClock::time_point _nextFrame;
};

}  // namespace tarnwick
