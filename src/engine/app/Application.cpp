/*
 * Runs one world by the steady clock. The constructor wires window, input and device together;
 * each RunFrame waits for its due time, measures the time since the last frame, lets the window
 * feed input, runs the world by that time and then presents. Without a window the same loop runs,
 * with no exchange and no presenting.
 */
#include "engine/app/Application.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/audio/Mixer.h"

#include "engine/render/Painter.h"

namespace tarnwick {
namespace {

/// Without a target, and without a display that sets the pace.
constexpr int kHeadlessFrameRate = 60;
constexpr int kHighestFrameRate = 300;

std::string SystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable is passed over like a missing one. The encoding and modifier are cut
        // off: "de_DE.UTF-8" gives "de_DE".
        if (value && *value) return std::string(value, std::strcspn(value, ".@"));
    }
    return "";
}

}  // namespace

Application::Application(const Options& options, assets::Ref<assets::Bundle> content)
    : _isUncapped(options.IsUncapped),
      _window(options.Screen ? std::make_unique<Window>(*options.Screen) : nullptr),
      _world(std::move(content)),
      _input(_world.Get<input::Input>()),
      _device(_world.Get<input::Device>()) {
    _input.SetMouseActsAsFinger(options.MouseActsAsFinger);
    _device.ScreenSize = options.HeadlessSize;
    _device.SystemLanguage = SystemLanguage();
    if (_window) _world.Get<audio::Mixer>().SetOutput(audio::OpenSoundCard());
    if (_window) _window->Connect(_device);
    if (_window) _world.Get<render::Painter>();
}

void Application::RunFrame() {
    if (!_isUncapped) {
        const int fallback = _window ? kHighestFrameRate : kHeadlessFrameRate;
        const std::chrono::nanoseconds period(std::nano::den /
                                              (_device.TargetFrameRate > 0 ? _device.TargetFrameRate : fallback));
        std::this_thread::sleep_until(_nextFrame);
        // A late frame is not made up for by a burst: at 60 a second, with a frame due at 0 ms
        // that takes 40, the following due time becomes 40 and not 33.3.
        _nextFrame = std::max(_nextFrame + period, WallClock::now());
    }

    const WallClock::time_point now = WallClock::now();
    // The first frame has no predecessor and so gets an elapsed time of 0.
    const std::chrono::duration<double> elapsed = now - std::exchange(_lastFrame, now).value_or(now);
    if (_window) _window->Exchange(_input, _device);
    _world.RunFrame(elapsed.count());
    const WallClock::time_point drawn = WallClock::now();
    if (_window) _window->Present();
    const WallClock::time_point end = WallClock::now();
    const double painting = _window ? _world.Get<render::Painter>().LastPaintSeconds() : 0;
    _lastFrameTimes = {.Total = std::chrono::duration<double>(end - now).count(),
                       .Drawing = painting + std::chrono::duration<double>(end - drawn).count()};
}

}  // namespace tarnwick
