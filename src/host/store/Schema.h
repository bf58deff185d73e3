/*
 * Holds the SQL that builds the database, step by step, and the conversion between times and
 * columns. Database runs the entries in order and stores how many the file has had, so an entry is
 * known only by its position: a change to an old one would never reach existing files. The
 * constraints carry rules that the store relies on. A player is in one clan at most, deleting a
 * clan deletes its memberships, clan names are unique by their search form, and a player has one
 * answer per request id. The season table gets its single row here.
 */
#pragma once

#include "game/backend/Utils.h"
#include "host/store/Database.h"

namespace tarnwick::host {

/// The history of the database's layout. A released entry never changes: append a new one.
inline constexpr Sql kMigrations[] = {
    R"(
    -- The account is one JSON document. The other columns repeat what lists and searches need of it.
    CREATE TABLE players (
        id          TEXT PRIMARY KEY,
        device_hash TEXT NOT NULL UNIQUE,
        name        TEXT NOT NULL,
        search_name TEXT NOT NULL,
        level       INTEGER NOT NULL,
        skin        TEXT NOT NULL,
        signed_in   INTEGER NOT NULL DEFAULT 0,
        account     TEXT NOT NULL
    );
    CREATE INDEX players_by_sign_in ON players (signed_in);

    CREATE TABLE clans (
        id           TEXT PRIMARY KEY,
        name         TEXT NOT NULL,
        search_name  TEXT NOT NULL UNIQUE,
        motto        TEXT NOT NULL,
        icon         INTEGER NOT NULL,
        privacy      INTEGER NOT NULL,
        owner        TEXT NOT NULL REFERENCES players,
        places       INTEGER NOT NULL,
        medals       INTEGER NOT NULL,
        total_medals INTEGER NOT NULL,
        chests       INTEGER NOT NULL
    );
    CREATE INDEX clans_by_medals ON clans (total_medals DESC);

    -- The row id gives the order of joining.
    CREATE TABLE members (
        player TEXT NOT NULL UNIQUE REFERENCES players,
        clan   TEXT NOT NULL REFERENCES clans ON DELETE CASCADE,
        medals INTEGER NOT NULL DEFAULT 0
    );
    CREATE INDEX members_by_clan ON members (clan);

    -- The target is a clan, a player or an outside contact, as the type says. A friendship is two rows.
    CREATE TABLE relations (
        id      INTEGER PRIMARY KEY AUTOINCREMENT,
        type    INTEGER NOT NULL,
        player  TEXT NOT NULL REFERENCES players,
        target  TEXT NOT NULL,
        payload TEXT NOT NULL,
        created INTEGER NOT NULL,
        UNIQUE (player, type, target)
    );
    CREATE INDEX relations_by_target ON relations (target, type);

    CREATE TABLE season (ends INTEGER NOT NULL);
    INSERT INTO season VALUES (0);

    CREATE TABLE map_plays (map TEXT PRIMARY KEY, plays INTEGER NOT NULL);
    )",
    R"(
    -- The first answer to each request id that a player sent lately. The row id gives the order of sending.
    CREATE TABLE answers (
        player      TEXT NOT NULL,
        request     TEXT NOT NULL,
        fingerprint TEXT NOT NULL,
        answer      TEXT NOT NULL,
        created     INTEGER NOT NULL,
        UNIQUE (player, request)
    );
    CREATE INDEX answers_by_time ON answers (created);
    )",
};

/// Times are stored as milliseconds since 1970.
inline std::int64_t ToColumn(DateTime time) {
    // The count is in DateTime's own unit, so another unit would change the meaning of stored
    // rows. Later times give greater numbers, which lets SQL compare and sort them.
    return time.time_since_epoch().count();
}
// The inverse of ToColumn. The 0 that the season starts with becomes the start of 1970, a season
// long over.
inline DateTime TimeOfColumn(std::int64_t column) {
    return DateTime(DateTime::duration(column));
}

}  // namespace tarnwick::host
