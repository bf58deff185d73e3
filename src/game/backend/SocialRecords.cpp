/*
 * Names the fields of each social record for a FieldVisitor, so that one list per record serves
 * every visitor, and holds two clan rules: free space and the price of the next chest. The quoted
 * names are what a visitor sees, so renaming one changes the data format.
 */
#include "game/backend/SocialRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/backend/Record.h"

namespace tarnwick {

void UserRelation::Fields(FieldVisitor& field) {
    field("Id", Id);
    field("UserId1", UserId1);
    field("UserId2", UserId2);
    field("ClanId", ClanId);
    field("Type", Type);
    field("Payload", Payload);
    field("Created", Created);
}

void UserInfoFriend::Fields(FieldVisitor& field) {
    field("UserId", UserId);
    field("UserName", UserName);
    field("Icon", Icon);
    field("Level", Level);
    field("Relation", Relation);
    field("IsPlaying", IsPlaying);
}

bool Clan::HasFreeSpace() const {
    // std::ssize is signed like MaxPlayers, so the comparison mixes no signs. A default Clan, with
    // MaxPlayers 0, has no space.
    return std::ssize(UserIds) < MaxPlayers;
}

int Clan::MedalsForNextChest(int chests) {
    constexpr double kFirstChest = 100, kGrowth = 1.75;
    // 0 chests give 100, 1 gives 175, 2 give 306 (306.25 cut). The limit applies to the double,
    // because casting one beyond int's range is undefined; it takes hold from 31 chests on.
    return static_cast<int>(std::min<double>(std::pow(kGrowth, chests) * kFirstChest, std::numeric_limits<int>::max()));
}

void Clan::Fields(FieldVisitor& field) {
    field("Id", Id);
    field("State", State);
    field("PrivacyType", PrivacyType);
    field("Name", Name);
    field("Description", Description);
    field("MaxPlayers", MaxPlayers);
    field("UserIds", UserIds);
    field("OwnerId", OwnerId);
    field("Medals", Medals);
    field("TotalMedals", TotalMedals);
    field("IconIndex", IconIndex);
    field("Icon", Icon);
    field("ChestsInSeason", ChestsInSeason);
    field.Computed("HasFreeSpace", HasFreeSpace());
}

void ClanSearchResult::Fields(FieldVisitor& field) {
    field("Clans", Clans);
    field("IsOwnOutside", IsOwnOutside);
}

void Season::Fields(FieldVisitor& field) {
    field("Id", Id);
    field("StartTime", StartTime);
    field("EndTime", EndTime);
    field("Number", Number);
}

}  // namespace tarnwick
