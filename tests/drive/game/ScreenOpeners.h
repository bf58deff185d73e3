#pragma once

#include <functional>
#include <string>
#include <vector>

#include "drive/Driver.h"

namespace tarnwick::drive {

/// One way in which a player meets a screen, a panel or a popup kind, with realistic arguments: the longest names
/// that players may choose, and numbers of the sizes that the game hands out.
struct ScreenOpener {
    /// Without blanks, for test names: "popup_confirm", "session_loss".
    std::string Name;
    /// Runs after "screens"; the frames that follow bring it up.
    std::function<void(Driver&)> Open;
    /// It needs a player signed in to a host, as "signin" does, for what the screen asks the host.
    bool SignsIn = false;
};

/// Every screen and every way of showing one, which the driver's "open" and the nine-language test go through.
/// A new screen joins with one line in ScreenOpeners.cpp.
const std::vector<ScreenOpener>& ScreenOpeners();

}  // namespace tarnwick::drive
