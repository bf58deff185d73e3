/*
 * Maps players, clans, relations and remembered answers to their SQLite tables. A player is stored
 * as a JSON document, with some columns derived from it on each save, while clans are stored
 * column by column and their members in a table of their own. Lookups that must succeed throw a
 * refusal, others return an empty optional. No method here opens a transaction, so callers wrap
 * those that run several statements, or a load and the save that follows, in
 * Database::Transaction.
 */
#include "host/store/Store.h"

#include "engine/base/Text.h"
#include "game/backend/RecordJson.h"
#include "host/Refusal.h"
#include "host/store/Schema.h"

namespace tarnwick::host {
namespace {

using Row = Database::Row;

/// Keeps every list of friends, requests and invitations short enough to send and to show whole.
constexpr int kMostRelations = 200;

std::string FirstText(const Row& row) {
    return row.Text(0);
}

// Expects id, name, level and skin as the first four columns, in this order. A query may add more
// behind them, as ClanTable::Members does.
PlayerCard ReadCard(const Row& row) {
    return {row.Text(0), row.Text(1), row.Int(2), row.Text(3)};
}

// The queries list the id last, and it is read as text although the column is an integer.
Relation ReadRelation(const Row& row) {
    return {static_cast<UserRelationType>(row.Int(0)),
            row.Text(1),
            row.Text(2),
            row.Text(3),
            TimeOfColumn(row.Int64(4)),
            row.Text(5)};
}

template <class T>
T Existing(std::optional<T> found, const char* refusal) {
    Require(found.has_value(), refusal);
    return std::move(*found);
}

std::string Document(const Account& account) {
    return ToJson(account, /*indented=*/false, /*ignoreDefault=*/true);
}

}  // namespace

bool PlayerTable::Exists(std::string_view id) {
    return _database.Count("SELECT 1 FROM players WHERE id = ?", {id});
}

std::optional<std::string> PlayerTable::IdOfDevice(std::string_view deviceHash) {
    return _database.One("SELECT id FROM players WHERE device_hash = ?", {deviceHash}, FirstText);
}

// The clan comes from the members table and replaces whatever the document says, so membership has
// one source. The LEFT JOIN keeps players without a clan, who would otherwise seem not to exist.
// Their NULL reads as empty text and becomes no value.
Account PlayerTable::Load(std::string_view id) {
    const auto read = [](const Row& row) {
        auto account = FromJson<Account>(row.Text(0));
        account.ClanId = row.Text(1);
        if (account.ClanId->empty()) account.ClanId.reset();
        return account;
    };
    return Existing(
        _database.One("SELECT account, clan FROM players LEFT JOIN members ON player = id WHERE id = ?", {id}, read),
        "There is no such player");
}

PlayerCard PlayerTable::Card(std::string_view id) {
    return Existing(_database.One("SELECT id, name, level, skin FROM players WHERE id = ?", {id}, ReadCard),
                    "There is no such player");
}

// Inserts a bare row and lets Save fill it, so the derived columns are computed in one place. The
// device hash is written only here. An id or hash that is already taken makes the INSERT throw.
void PlayerTable::Add(const Account& account, std::string_view deviceHash) {
    _database.Run(
        "INSERT INTO players (id, device_hash, name, search_name, level, skin, account) VALUES (?, ?, '', '', 0, '', "
        "'')",
        {account.Id, deviceHash});
    Save(account);
}

// Updates an existing row and creates none, so a new player goes through Add. The sign-in time is
// not part of the account and stays as it is.
void PlayerTable::Save(const Account& account) {
    _database.Run("UPDATE players SET name = ?, search_name = ?, level = ?, skin = ?, account = ? WHERE id = ?",
                  {account.Name, ToLower(account.Name), account.Level, account.ItemIdInSlot(ItemSlot::Skin),
                   Document(account), account.Id});
}

void PlayerTable::NoteSignIn(std::string_view id, DateTime time) {
    _database.Run("UPDATE players SET signed_in = ? WHERE id = ?", {ToColumn(time), id});
}

void PlayerTable::NoteMapPlayed(std::string_view mapId) {
    // The first play inserts a 1. Later ones conflict on the map's id and add to it.
    _database.Run("INSERT INTO map_plays VALUES (?, 1) ON CONFLICT DO UPDATE SET plays = plays + 1", {mapId});
}

// `instr` finds the text anywhere in the name and, unlike LIKE, has no wildcards. A comparison
// yields 1 or 0, so DESC puts an exact id first, then an exact name, then the latest sign-in:
// "ann" comes before "joanna".
std::vector<PlayerCard> PlayerTable::Search(std::string_view text, int limit) {
    return _database.All(
        "SELECT id, name, level, skin FROM players WHERE id = ?1 OR instr(search_name, ?1) "
        "ORDER BY id = ?1 DESC, search_name = ?1 DESC, signed_in DESC LIMIT ?2",
        {ToLower(text), limit}, ReadCard);
}

// Players who have not signed in hold 0 and come last.
std::vector<PlayerCard> PlayerTable::LastSignedIn(int limit) {
    return _database.All("SELECT id, name, level, skin FROM players ORDER BY signed_in DESC LIMIT ?", {limit},
                         ReadCard);
}

bool ClanTable::Exists(std::string_view id) {
    return _database.Count("SELECT 1 FROM clans WHERE id = ?", {id});
}

Clan ClanTable::Load(std::string_view id) {
    const auto read = [&](const Row& row) {
        return Clan{.Id = std::string(id),
                    .PrivacyType = static_cast<ClanPrivacyType>(row.Int(0)),
                    .Name = row.Text(1),
                    .Description = row.Text(2),
                    .MaxPlayers = row.Int(3),
                    .OwnerId = row.Text(4),
                    .Medals = row.Int(5),
                    .TotalMedals = row.Int(6),
                    .IconIndex = row.Int(7),
                    .ChestsInSeason = row.Int(8)};
    };
    Clan clan = Existing(
        _database.One(
            "SELECT privacy, name, motto, places, owner, medals, total_medals, icon, chests FROM clans WHERE id = ?",
            {id}, read),
        "There is no such clan");
    // In the order of joining, the same as in Members.
    clan.UserIds = _database.All("SELECT player FROM members WHERE clan = ? ORDER BY rowid", {id}, FirstText);
    return clan;
}

// One row at most, since a player is unique in the table.
std::optional<std::string> ClanTable::IdOfMember(std::string_view playerId) {
    return _database.One("SELECT clan FROM members WHERE player = ?", {playerId}, FirstText);
}

// Compares the lower-case form, which is unique, so "Foxes" and "foxes" are the same name.
std::optional<std::string> ClanTable::IdOfName(std::string_view name) {
    return _database.One("SELECT id FROM clans WHERE search_name = ?", {ToLower(name)}, FirstText);
}

// Finds the ids first and then loads each clan with its members, which takes two more queries per
// clan: 20 hits make 41. Among equal medals the older row comes first.
std::vector<Clan> ClanTable::Search(std::string_view text, int limit) {
    std::vector<Clan> clans;
    for (const std::string& id : _database.All("SELECT id FROM clans WHERE id = ?1 OR instr(search_name, ?1) "
                                               "ORDER BY id = ?1 DESC, total_medals DESC, rowid LIMIT ?2",
                                               {ToLower(text), limit}, FirstText)) {
        clans.push_back(Load(id));
    }
    return clans;
}

// Updates in place on a known id. INSERT OR REPLACE would delete the old row, and the cascade
// would take its members along. The conflict clause covers the id alone, so a name that another
// clan holds still throws. UserIds is not written: membership changes through AddMember and
// RemoveMember.
void ClanTable::Save(const Clan& clan) {
    _database.Run(
        "INSERT INTO clans (id, name, search_name, motto, icon, privacy, owner, places, medals, total_medals, chests) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) ON CONFLICT (id) DO UPDATE SET "
        "(name, search_name, motto, icon, privacy, owner, places, medals, total_medals, chests) = "
        "(?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
        {clan.Id, clan.Name, ToLower(clan.Name), clan.Description, clan.IconIndex, static_cast<int>(clan.PrivacyType),
         clan.OwnerId, clan.MaxPlayers, clan.Medals, clan.TotalMedals, clan.ChestsInSeason});
}

// The memberships go by cascade. The target of a relation is no foreign key, so relations to the
// clan stay until RemoveOfTarget.
void ClanTable::Remove(std::string_view id) {
    _database.Run("DELETE FROM clans WHERE id = ?", {id});
}

// Both tables have a rowid, so the order must name the one of `members`.
std::vector<ClanTable::Member> ClanTable::Members(std::string_view id) {
    return _database.All(
        "SELECT id, name, level, skin, medals FROM members JOIN players ON id = player WHERE clan = ? "
        "ORDER BY members.rowid",
        {id}, [](const Row& row) { return Member{ReadCard(row), row.Int(4)}; });
}

// Throws when the player is already in a clan. Medals start at 0.
void ClanTable::AddMember(std::string_view id, std::string_view playerId) {
    _database.Run("INSERT INTO members (player, clan) VALUES (?, ?)", {playerId, id});
}

// The member's medals go with the row, so one who returns starts again at 0 and at the end of the
// list.
void ClanTable::RemoveMember(std::string_view playerId) {
    _database.Run("DELETE FROM members WHERE player = ?", {playerId});
}

// Does nothing for a player without a clan. The clan's own medals are separate columns that Save
// writes.
void ClanTable::AddMemberMedals(std::string_view playerId, int medals) {
    _database.Run("UPDATE members SET medals = medals + ? WHERE player = ?", {medals, playerId});
}

// Relies on the row that the first migration inserts. Without it, `value` would throw.
DateTime ClanTable::SeasonEnd() {
    return _database.One("SELECT ends FROM season", {}, [](const Row& row) { return TimeOfColumn(row.Int64(0)); })
        .value();
}

// Without a WHERE, the updates reach all clans and members. They belong in one transaction, or a
// failure between them could leave medals cleared under the old end.
void ClanTable::StartSeason(DateTime end) {
    _database.Run("UPDATE clans SET medals = 0, total_medals = 0, chests = 0");
    _database.Run("UPDATE members SET medals = 0");
    _database.Run("UPDATE season SET ends = ?", {ToColumn(end)});
}

// The id arrives as text, and SQLite converts it for the integer column: "17" finds row 17, and
// text that is no number finds nothing.
std::optional<Relation> RelationTable::Find(std::string_view id) {
    return _database.One("SELECT type, player, target, payload, created, id FROM relations WHERE id = ?", {id},
                         ReadRelation);
}

bool RelationTable::Has(UserRelationType type, std::string_view playerId, std::string_view targetId) {
    return _database.Count("SELECT 1 FROM relations WHERE type = ? AND player = ? AND target = ?",
                           {static_cast<int>(type), playerId, targetId});
}

// Ids grow and are not reused, so this is the order of creation.
std::vector<Relation> RelationTable::OfPlayer(UserRelationType type, std::string_view playerId) {
    return _database.All(
        "SELECT type, player, target, payload, created, id FROM relations WHERE type = ? AND player = ? ORDER BY id",
        {static_cast<int>(type), playerId}, ReadRelation);
}

std::vector<Relation> RelationTable::OfTarget(UserRelationType type, std::string_view targetId) {
    return _database.All(
        "SELECT type, player, target, payload, created, id FROM relations WHERE type = ? AND target = ? ORDER BY id",
        {static_cast<int>(type), targetId}, ReadRelation);
}

void RelationTable::Add(const Relation& relation) {
    // A repeat is no error, even when the list is full. The first payload and time stay.
    if (Has(relation.Type, relation.PlayerId, relation.TargetId)) return;
    // Both ends are bounded, for this type alone: what the player has sent out and what has
    // gathered at the target. With 199 there is room for one more, with 200 there is none.
    Require(std::ssize(OfPlayer(relation.Type, relation.PlayerId)) < kMostRelations &&
                std::ssize(OfTarget(relation.Type, relation.TargetId)) < kMostRelations,
            "The list is full");
    _database.Run("INSERT INTO relations (type, player, target, payload, created) VALUES (?, ?, ?, ?, ?)",
                  {static_cast<int>(relation.Type), relation.PlayerId, relation.TargetId, relation.Payload,
                   ToColumn(relation.Created)});
}

// Tells whether there was such a relation. It removes one direction, so ending a friendship takes
// two calls.
bool RelationTable::Remove(UserRelationType type, std::string_view playerId, std::string_view targetId) {
    return _database.Run("DELETE FROM relations WHERE type = ? AND player = ? AND target = ?",
                         {static_cast<int>(type), playerId, targetId}) > 0;
}

void RelationTable::RemoveOfPlayer(UserRelationType type, std::string_view playerId) {
    _database.Run("DELETE FROM relations WHERE type = ? AND player = ?", {static_cast<int>(type), playerId});
}

void RelationTable::RemoveOfTarget(UserRelationType type, std::string_view targetId) {
    _database.Run("DELETE FROM relations WHERE type = ? AND target = ?", {static_cast<int>(type), targetId});
}

// An answer older than `since` counts as absent even while its row is still there. The fingerprint
// is returned for the caller to compare.
std::optional<AnswerTable::Answer> AnswerTable::Find(std::string_view playerId, std::string_view requestId,
                                                     DateTime since) {
    return _database.One("SELECT fingerprint, answer FROM answers WHERE player = ? AND request = ? AND created >= ?",
                         {playerId, requestId, ToColumn(since)},
                         [](const Row& row) { return Answer{row.Text(0), row.Text(1)}; });
}

void AnswerTable::Keep(std::string_view playerId, std::string_view requestId, const Answer& answer, DateTime time,
                       int most) {
    // Replacing deletes the old row and inserts a new one with a higher row id, so the answer
    // counts as the player's newest.
    _database.Run(
        "INSERT OR REPLACE INTO answers (player, request, fingerprint, answer, created) VALUES (?, ?, ?, ?, ?)",
        {playerId, requestId, answer.Fingerprint, answer.Text, ToColumn(time)});
    // Keeps the player's `most` newest by row id: with 3 and the rows 4, 7, 9 and 12, row 4 goes.
    _database.Run(
        "DELETE FROM answers WHERE player = ?1 AND rowid NOT IN "
        "(SELECT rowid FROM answers WHERE player = ?1 ORDER BY rowid DESC LIMIT ?2)",
        {playerId, most});
}

// Strictly before, to match Find: given the same time, a row created at that very moment is still
// found and is not deleted.
void AnswerTable::ForgetBefore(DateTime time) {
    _database.Run("DELETE FROM answers WHERE created < ?", {ToColumn(time)});
}

}  // namespace tarnwick::host
