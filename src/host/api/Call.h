#pragma once

#include <random>

#include "game/backend/PlayerText.h"
#include "game/backend/RecordJson.h"
#include "host/Refusal.h"
#include "host/store/Store.h"

namespace tarnwick::host {

class Seating;
class Sessions;
class Url;

/// What the backend's rules work with.
struct World {
    const GameData& Data;
    PlayerTable Players;
    ClanTable Clans;
    RelationTable Relations;
    host::Sessions& Sessions;
    host::Seating& Seating;
    /// For the game's chances, never for a secret.
    std::mt19937_64& Random;
    DateTime Now;

    template <class Range>
    const auto& AnyOf(const Range& choices) {
        return choices.at(std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(Random));
    }

    /// A number that is short enough to type and that `table` does not have yet.
    template <class Table>
    std::string NewPublicId(Table& table) {
        std::uniform_int_distribution<int> sevenDigits(1'000'000, 9'999'999);
        while (true) {
            if (std::string id = std::to_string(sevenDigits(Random)); !table.Exists(id)) return id;
        }
    }
};

/// One request on its way through an endpoint. Its readers refuse what is missing or malformed.
struct Call : World {
    const host::Url& Url;
    /// Both are empty for an endpoint that needs no session.
    std::string Token;
    std::string PlayerId;
    /// The `Data` of a POST's envelope.
    std::string Payload;

    Account LoadPlayer() { return Players.Load(PlayerId); }

    /// A value of the query: any bytes, and empty when it is absent.
    std::string Text(std::string_view name) const;
    int Int(std::string_view name) const;
    /// A member, by its name or its number.
    template <NamedEnum E>
    E Enum(std::string_view name) const {
        return static_cast<E>(member(name, TableOf(E{})));
    }

private:
    int member(std::string_view name, const EnumTable& table) const;
};

/// Runs a parser of client input, and turns its failure into a Refusal.
template <class Parse>
auto Parsed(const char* refusal, Parse parse) {
    try {
        return parse();
    } catch (const std::exception&) {
        throw Refusal(refusal);
    }
}

/// The lengths that a player's own text may have, in UTF-16 units like the game's input fields.
struct TextLimits {
    const char* What;
    std::size_t Shortest;
    std::size_t Longest;
};

/// The text without white space around it. Refuses broken UTF-8, control characters and a length outside the limits.
std::string CheckedText(std::string_view text, const TextLimits& limits);
/// The "query" of a search.
std::string SearchText(const Call& call);

/// The `Data` of a reply that has nothing more to say than "OK".
inline const std::string kDone = "true";

struct Endpoint {
    enum class Kinds {
        /// A GET with a session's token.
        Get,
        /// A POST of a ServerRequest with a session's token.
        Post,
        /// The same, with an enciphered payload.
        EncipheredPost,
        /// A GET that anyone may send.
        Open,
        /// The same, answered without an envelope.
        Plain,
        /// Like Get, but refused unless the host runs for development.
        Developer,
    };

    std::string_view Path;
    Kinds Kind;
    /// Returns the reply's `Data`.
    std::string (*Answer)(Call&);
};

std::vector<Endpoint> PlayerEndpoints();
std::vector<Endpoint> ItemEndpoints();
std::vector<Endpoint> BattleEndpoints();
std::vector<Endpoint> ClanEndpoints();
std::vector<Endpoint> FriendEndpoints();
std::vector<Endpoint> MobileEndpoints();

}  // namespace tarnwick::host
