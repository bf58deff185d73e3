#pragma once

#include <string_view>

#include "drive/Driver.h"

namespace tarnwick::drive {

/// Fills the signed-in host with clans of other players, puts the signed-in player where `page` needs them, and
/// shows that page of the clan screen once its lists have come:
///   search, top, create, invites, profile    the player has no clan; invitations from two clans
///   my_owner, edit                           the player owns a clan of five, with two join requests
///   my_member                                the player is a member of another clan
void ShowClanPage(Driver& driver, std::string_view page);

}  // namespace tarnwick::drive
