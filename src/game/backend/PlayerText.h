#pragma once

#include <cstddef>
#include <string_view>

/// The rules that the backend holds a player's own text to (a clan's name and motto, a player's name), so that the
/// game can say what is wrong with a text before it is sent.
namespace tarnwick::PlayerText {

/// The lengths that a text may have once trimmed, in UTF-16 units like the game's input fields.
struct Limits {
    std::size_t Shortest;
    std::size_t Longest;
};

inline constexpr Limits PlayerName{1, 20};
inline constexpr Limits ClanName{3, 20};
inline constexpr Limits ClanMotto{0, 80};

enum class Fault { None, Unprintable, TooShort, TooLong };

/// The text without white space around it: what the backend keeps.
std::string_view Trimmed(std::string_view text);
/// Broken UTF-8, control characters and marks that are invisible or turn the text's direction are unprintable;
/// the length is that of the trimmed text.
Fault FaultOf(std::string_view text, const Limits& limits);

}  // namespace tarnwick::PlayerText
