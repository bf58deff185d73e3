#pragma once

#include <functional>

#include "game/ui/Soon.h"

namespace tarnwick {
namespace widgets {
class Button;
}
class BaseScreen;

/// The menus' entries that open another full screen. The set of screens is fixed when the UI is made, so a button
/// whose screen does not exist in this build shows the "soon" bubble for as long as the game runs.
struct MenuButtons {
    /// `open` shows the screen and runs on every click. Without a screen the button pops the bubble beside it on
    /// `direction`'s side instead, or where its own SoonButton says; with one, its own SoonButton stays quiet.
    static void OpenOrSoon(widgets::Button& button, const BaseScreen* screen, std::function<void()> open,
                           SoonDirection direction);
};

}  // namespace tarnwick
