/// The backend's tables, in the backend's own terms. All SQL is behind these classes; no rule of the game is.
#pragma once

#include "game/backend/SocialRecords.h"
#include "host/store/Account.h"
#include "host/store/Database.h"

namespace tarnwick::host {

/// What lists show of a player.
struct PlayerCard {
    std::string Id;
    std::string Name;
    int Level = 0;
    std::string SkinId;
};

class PlayerTable {
public:
    explicit PlayerTable(Database& database) : _database(database) {}

    bool Exists(std::string_view id);
    std::optional<std::string> IdOfDevice(std::string_view deviceHash);
    /// Both refuse an unknown id.
    Account Load(std::string_view id);
    PlayerCard Card(std::string_view id);

    void Add(const Account& account, std::string_view deviceHash);
    /// The clan is not saved here: ClanTable says who is a member.
    void Save(const Account& account);
    void NoteSignIn(std::string_view id, DateTime time);
    void NoteMapPlayed(std::string_view mapId);

    /// The player with that id, then those whose names contain the text in any letter case.
    std::vector<PlayerCard> Search(std::string_view text, int limit);
    std::vector<PlayerCard> LastSignedIn(int limit);

private:
    Database& _database;
};

class ClanTable {
public:
    struct Member : PlayerCard {
        /// Earned for this clan in this season.
        int Medals = 0;
    };

    explicit ClanTable(Database& database) : _database(database) {}

    bool Exists(std::string_view id);
    /// Refuses an unknown id. `UserIds` are in the order of joining.
    Clan Load(std::string_view id);
    std::optional<std::string> IdOfMember(std::string_view playerId);
    /// Letter case does not count.
    std::optional<std::string> IdOfName(std::string_view name);
    /// The clan with that id, then those whose names contain the text; most medals first, then oldest first.
    std::vector<Clan> Search(std::string_view text, int limit);

    /// Adds or replaces the clan, but not its members.
    void Save(const Clan& clan);
    void Remove(std::string_view id);

    std::vector<Member> Members(std::string_view id);
    void AddMember(std::string_view id, std::string_view playerId);
    void RemoveMember(std::string_view playerId);
    void AddMemberMedals(std::string_view playerId, int medals);

    DateTime SeasonEnd();
    /// Puts all medals and chests of clans and members back to zero.
    void StartSeason(DateTime end);

private:
    Database& _database;
};

/// A player's relation to a target: the clan of an invitation or a join request, else the other person.
struct Relation {
    UserRelationType Type{};
    std::string PlayerId;
    std::string TargetId;
    std::string Payload;
    DateTime Created{};
    /// Given by the table.
    std::string Id;
};

class RelationTable {
public:
    explicit RelationTable(Database& database) : _database(database) {}

    std::optional<Relation> Find(std::string_view id);
    bool Has(UserRelationType type, std::string_view playerId, std::string_view targetId);
    /// Both give the oldest first.
    std::vector<Relation> OfPlayer(UserRelationType type, std::string_view playerId);
    std::vector<Relation> OfTarget(UserRelationType type, std::string_view targetId);

    /// Adding one that is there already changes nothing. Refuses when either side has too many of the type.
    void Add(const Relation& relation);
    /// False when there was none.
    bool Remove(UserRelationType type, std::string_view playerId, std::string_view targetId);
    void RemoveOfPlayer(UserRelationType type, std::string_view playerId);
    void RemoveOfTarget(UserRelationType type, std::string_view targetId);

private:
    Database& _database;
};

/// The first answers to the requests that players marked with an id, so that a copy of one is not acted on again.
class AnswerTable {
public:
    struct Answer {
        /// Tells the request that had the id from another one that reuses it.
        std::string Fingerprint;
        std::string Text;
    };

    explicit AnswerTable(Database& database) : _database(database) {}

    /// Only those kept at `since` or later count.
    std::optional<Answer> Find(std::string_view playerId, std::string_view requestId, DateTime since);
    /// Keeps no more than `most` of the player's answers: the latest.
    void Keep(std::string_view playerId, std::string_view requestId, const Answer& answer, DateTime time, int most);
    void ForgetBefore(DateTime time);

private:
    Database& _database;
};

}  // namespace tarnwick::host
