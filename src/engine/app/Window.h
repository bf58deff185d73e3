#pragma once

#include <memory>
#include <string>

#include "engine/input/Device.h"
#include "engine/input/Input.h"

struct SDL_Window;

namespace tarnwick {

/// The one window, with a current OpenGL ES 3.0 context for as long as it lives.
class Window {
public:
    struct Options {
        std::string Title;
        glm::ivec2 Size{1280, 720};
        /// Draws into memory and needs no display.
        bool IsOffscreen = false;
        bool WaitsForDisplay = true;
    };

    /// Throws an Error that says what is missing: a display, or OpenGL ES.
    explicit Window(const Options& options);
    Window(const Window&) = delete;
    ~Window();

    /// Hands the device its clipboard, language and size. The window must outlive it.
    void Connect(input::Device& device);
    /// Feeds what the user did, and applies what the game asked of the device.
    void Exchange(input::Input& input, input::Device& device);
    void Present();

    /// By its name on the key cap: "W", "Space", "Left Shift".
    static std::optional<input::Key> KeyNamed(const std::string& name);

private:
    struct Library {
        explicit Library(bool isOffscreen);
        ~Library();
    };

    void ApplyRequests(const input::Device& device);

    Library _library;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> _window;
    std::unique_ptr<void, void (*)(void*)> _context;
    bool _isOffscreen;
    bool _isCursorCaptured = false;
    bool _isCursorVisible = true;
    bool _keepsScreenAwake = false;
    bool _isFullScreen = false;
    std::optional<Vector2> _textCaret;
};

}  // namespace tarnwick
