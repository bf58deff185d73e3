/*
 * Opens a window with an OpenGL ES context through SDL, turns SDL's events into the engine's input
 * events, and passes the game's wishes on to the system. Data crosses both ways in Exchange:
 * requests stored in the device go out first, then size, focus, quitting and events come in.
 * Positions are turned on the way from SDL's origin at the top left to one at the bottom left, in
 * pixels.
 */
#include "engine/app/Window.h"

#include <SDL.h>

#include "engine/base/Error.h"
#include "engine/base/Libraries.h"

namespace tarnwick {
namespace {

using namespace input;

constexpr glm::ivec2 kSmallestSize{480, 270};

std::optional<MouseButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

/// `scale` is pixels per window unit, which is not 1 on a dense display.
std::optional<DeviceEvent> Translate(const SDL_Event& event, Vector2 screen, Vector2 scale) {
    // SDL gives a finger's place as fractions of the window, from the top: (0.25, 0.25) on 1280 by
    // 720 becomes (320, 540). The id is made unsigned before the remainder, so that it lands in 0
    // to 63 even when negative.
    const auto finger = [&](TouchPhase phase) {
        constexpr int kFingerIds = 64;
        return TouchEvent{static_cast<int>(static_cast<Uint64>(event.tfinger.fingerId) % kFingerIds), phase,
                          Vector2(event.tfinger.x, 1 - event.tfinger.y) * screen};
    };
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode code = event.key.keysym.scancode;
            // The engine's keys share their numbers with SDL's scancodes, which is why a cast is
            // enough; KeyNamed relies on it too.
            return KeyEvent{code == SDL_SCANCODE_AC_BACK ? Key::Escape : static_cast<Key>(code),
                            event.type == SDL_KEYDOWN, event.key.repeat != 0};
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const auto button = ButtonOf(event.button.button)) {
                return ButtonEvent{*button, event.type == SDL_MOUSEBUTTONDOWN};
            }
            return std::nullopt;
        case SDL_MOUSEMOTION:
            // Only the position is scaled to pixels: at scale 2 on a screen 1440 high, y 100
            // becomes 1240. The movement stays in SDL's units, with y turned to point up.
            return MouseMoveEvent{{event.motion.x * scale.x, screen.y - event.motion.y * scale.y},
                                  Vector2(event.motion.xrel, -event.motion.yrel)};
        case SDL_MOUSEWHEEL: return WheelEvent{event.wheel.preciseY};
        case SDL_FINGERDOWN: return finger(TouchPhase::Began);
        case SDL_FINGERMOTION: return finger(TouchPhase::Moved);
        case SDL_FINGERUP: return finger(TouchPhase::Ended);
        case SDL_TEXTINPUT: return TextEvent{event.text.text};
        // The flag marks text that an input method is still composing.
        case SDL_TEXTEDITING: return TextEvent{event.edit.text, true};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return FocusLostEvent{};
            return std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace

Window::Library::Library(bool isOffscreen) {
    // Otherwise SDL would also report each touch as a mouse event, and one tap would be fed twice.
    // Hints that choose the driver must be set before SDL_Init.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (isOffscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);

    const bool isStarted = SDL_Init(SDL_INIT_VIDEO) == 0;
    // Without a display SDL falls back on a driver that shows nothing.
    const std::string_view driver = isStarted ? SDL_GetCurrentVideoDriver() : "";
    // An invisible driver is accepted only when it was asked for, by the option above or by SDL's
    // environment variable; as a silent fallback it counts as having no display.
    const bool isInvisible = (driver == "offscreen" || driver == "dummy") && !SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!isStarted || isInvisible) {
        const std::string reason = isStarted ? "neither DISPLAY nor WAYLAND_DISPLAY leads to one" : SDL_GetError();
        // The destructor does not run when the constructor throws, so SDL is shut down here, after
        // its error text has been copied.
        SDL_Quit();
        throw Error("There is no display to open a window on: {}", reason);
    }
}

Window::Library::~Library() {
    SDL_Quit();
}

// The library is declared first and thus destroyed last: the context goes, then the window, then
// SDL itself.
Window::Window(const Options& options)
    : _library(options.IsOffscreen),
      _window(nullptr, SDL_DestroyWindow),
      _context(nullptr, SDL_GL_DeleteContext),
      _isOffscreen(options.IsOffscreen) {
    // SDL reads these attributes when it creates the window and context, so they must come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    _window.reset(SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.Size.x, options.Size.y,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (_window) _context.reset(SDL_GL_CreateContext(_window.get()));
    // Without a window the context stays null as well, so this one test covers both failures.
    if (!_context) throw Error("A window with OpenGL ES 3.0 cannot be opened: {}", SDL_GetError());
    KeepLoadedLibraries();

    // A window asked for smaller than the limit keeps its own size as the minimum: 320 by 200
    // stays so, while 1280 by 720 may shrink to 480 by 270.
    const glm::ivec2 smallest = glm::min(kSmallestSize, options.Size);
    SDL_SetWindowMinimumSize(_window.get(), smallest.x, smallest.y);
    SDL_GL_SetSwapInterval(options.WaitsForDisplay && !options.IsOffscreen);
    // SDL may start with text input on. Stopping it matches the empty _textCaret that
    // ApplyRequests compares with.
    SDL_StopTextInput();
}

Window::~Window() = default;

void Window::Connect(Device& device) {
    SDL_GL_GetDrawableSize(_window.get(), &device.ScreenSize.x, &device.ScreenSize.y);
    if (_isOffscreen) return;
    device.ReadClipboard = [] {
        // SDL allocates this text, and the caller must release it with SDL_free.
        const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
        return std::string(text ? text.get() : "");
    };
    device.WriteClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
}

void Window::Exchange(Input& input, Device& device) {
    ApplyRequests(device);

    glm::ivec2 size, pixels;
    SDL_GetWindowSize(_window.get(), &size.x, &size.y);
    SDL_GL_GetDrawableSize(_window.get(), &pixels.x, &pixels.y);
    // Both sizes are kept at 1 or more, so the scale never divides by zero. A window 1280 wide
    // with 2560 pixels gives a scale of 2.
    device.ScreenSize = glm::max(pixels, 1);
    const Vector2 screen = device.ScreenSize, scale = screen / Vector2(glm::max(size, 1));

    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT) device.IsQuitting = true;
        if (event.type == SDL_WINDOWEVENT && !_isOffscreen) {
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) device.HasFocus = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) device.HasFocus = false;
        }
        if (auto translated = Translate(event, screen, scale)) input.Feed(std::move(*translated));
    }
}

void Window::ApplyRequests(const Device& device) {
    // Each request is compared with the last one applied, and SDL is called only on a change. The
    // fields' initial values must therefore match the state that SDL starts in.
    if (std::exchange(_isCursorCaptured, device.IsCursorCaptured) != device.IsCursorCaptured) {
        SDL_SetRelativeMouseMode(_isCursorCaptured ? SDL_TRUE : SDL_FALSE);
    }
    if (std::exchange(_isCursorVisible, device.IsCursorVisible) != device.IsCursorVisible) {
        SDL_ShowCursor(_isCursorVisible ? SDL_ENABLE : SDL_DISABLE);
    }
    if (std::exchange(_keepsScreenAwake, device.KeepsScreenAwake) != device.KeepsScreenAwake) {
        _keepsScreenAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
    if (std::exchange(_isFullScreen, device.IsFullScreen) != device.IsFullScreen && !_isOffscreen) {
        SDL_SetWindowFullscreen(_window.get(), _isFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    // A caret that appears starts text input, one that moves only shifts the rectangle by which
    // input methods place their windows, and one that goes stops the input.
    if (const auto before = std::exchange(_textCaret, device.TextCaret); before != _textCaret) {
        if (!_textCaret) return SDL_StopTextInput();
        SDL_Rect caret{static_cast<int>(_textCaret->x), device.ScreenSize.y - static_cast<int>(_textCaret->y), 1, 1};
        SDL_SetTextInputRect(&caret);
        if (!before) SDL_StartTextInput();
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(_window.get());
}

std::optional<Key> Window::KeyNamed(const std::string& name) {
    const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    return code == SDL_SCANCODE_UNKNOWN ? std::nullopt : std::optional(static_cast<Key>(code));
}

}  // namespace tarnwick
