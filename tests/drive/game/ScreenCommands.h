#pragma once

#include "drive/Driver.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick::drive {

/// The root object's screens. Throws before "screens" or the game's start.
ScreenManager& Manager();

/// The popup kinds that the driver's "popup" command shows, by name.
const std::vector<std::string>& PopupKinds();
/// That kind, with sample arguments.
Routine ShowPopupKind(PopupScreen& popup, const std::string& kind);

}  // namespace tarnwick::drive
