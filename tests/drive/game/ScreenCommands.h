#pragma once

#include "drive/Driver.h"
#include "game/ui/PopupScreen.h"

namespace tarnwick::drive {

/// The popup kinds that the driver's "popup" command shows, by name.
const std::vector<std::string>& PopupKinds();
/// That kind, with sample arguments.
Routine ShowPopupKind(PopupScreen& popup, const std::string& kind);

}  // namespace tarnwick::drive
