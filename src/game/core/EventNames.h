/*
 * Keeps the spelling of the analytics event names in one place, as compile-time string views that
 * need no allocation and no definition elsewhere.
 */
#pragma once

#include <string_view>

/// The analytics events, for GameController::SendEvent.
namespace tarnwick::EventNames {

inline constexpr std::string_view AdViewed = "adviewed";
inline constexpr std::string_view Level2 = "level2";
inline constexpr std::string_view Level5 = "level5";
inline constexpr std::string_view BattleStarted = "battle_started";
inline constexpr std::string_view BattleEnded = "battle_ended";

}  // namespace tarnwick::EventNames
