#pragma once

#include "drive/game/ScreenOpeners.h"

namespace tarnwick::drive {

/// Gives the signed-in player friends, friend requests and another player whom it has asked; a second call adds
/// nothing.
void MakeFriends(Driver& driver);

/// The friends screen's pages and profile, and the leaderboards' pages, as the nine-language test opens them.
std::vector<ScreenOpener> FriendOpeners();

}  // namespace tarnwick::drive
