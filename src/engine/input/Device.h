#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/World.h"

namespace tarnwick::input {

/// What the game knows of the machine and asks of it. It is plain state, so it works without a window too; the
/// application keeps it and the real window in step every frame.
struct Device : System {
    /// In pixels.
    glm::ivec2 ScreenSize{1280, 720};
    bool HasFocus = true;
    /// As in "pt_BR"; empty when unknown.
    std::string SystemLanguage;

    /// Hidden and held in the window; MouseDelta goes on, and the UI ignores the mouse.
    bool IsCursorCaptured = false;
    /// Drawn over the window while it is free; a captured cursor is hidden whatever this says.
    bool IsCursorVisible = true;
    /// Set while an input field is edited: where an input method shows its candidates, in pixels.
    std::optional<Vector2> TextCaret;
    bool KeepsScreenAwake = false;
    /// The window covers the whole screen.
    bool IsFullScreen = false;
    /// Frames a second; 0 is no limit.
    int TargetFrameRate = 0;
    bool IsQuitting = false;

    std::function<std::string()> ReadClipboard = [this] { return _clipboard; };
    std::function<void(const std::string&)> WriteClipboard = [this](const std::string& text) { _clipboard = text; };

private:
    std::string _clipboard;
};

}  // namespace tarnwick::input
