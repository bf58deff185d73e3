/// Clans, friends and the relations between players. These are plain values; RecordJson.h reads and writes them.
#pragma once

#include "game/backend/Enums.h"
#include "game/backend/Utils.h"

namespace tarnwick {

class FieldVisitor;

struct UserRelation {
    std::string Id;
    std::string UserId1;
    std::string UserId2;
    std::string ClanId;
    UserRelationType Type{};
    std::string Payload;  ///< The social network's request id of a social invitation.
    DateTime Created{};

    void Fields(FieldVisitor& field);
};

/// One row of a friend list or search.
struct UserInfoFriend {
    std::string UserId;
    std::string UserName;
    std::string Icon;
    int Level = 0;
    UserRelationType Relation{};  ///< To the signed-in player.
    bool IsPlaying = false;       ///< False for a contact who does not have the game.

    void Fields(FieldVisitor& field);
};

struct Clan {
    std::string Id;
    ClanState State{};
    ClanPrivacyType PrivacyType{};
    std::string Name;
    std::string Description;
    int MaxPlayers = 0;
    std::vector<std::string> UserIds;
    std::string OwnerId;
    int Medals = 0;  ///< Toward the next chest.
    int TotalMedals = 0;
    int IconIndex = 0;
    Bytes Icon;
    int ChestsInSeason = 0;

    bool HasFreeSpace() const;
    static int MedalsForNextChest(int chests);
    void Fields(FieldVisitor& field);
};

struct ClanSearchResult {
    std::vector<Clan> Clans;
    bool IsOwnOutside = false;  ///< The player's clan follows the top list without being part of it.

    void Fields(FieldVisitor& field);
};

struct Season {
    std::string Id;
    DateTime StartTime{};
    DateTime EndTime{};
    int Number = 0;

    void Fields(FieldVisitor& field);
};

}  // namespace tarnwick
