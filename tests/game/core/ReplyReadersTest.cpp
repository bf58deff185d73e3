/*
 * Checks how three records are read from JSON and how strict each reader is. RoomReply throws
 * unless the reply names a room and exactly one real map, UserState forgives what is missing but
 * not what has the wrong kind, and ProfileReply turns whatever it cannot use into an empty member.
 * The tests share no state.
 */
#include <gmock/gmock.h>

#include "engine/base/Error.h"
#include "game/backend/RecordJson.h"
#include "game/core/RoomReply.h"
#include "game/core/UserState.h"
#include "game/menus/ProfileReply.h"

namespace tarnwick {
namespace {

using nlohmann::json;

TEST(RoomReplyTest, AReplyLaunchesOnlyIntoANamedRoomOnOneRealMap) {
    const std::vector<MapInfo> maps = {
        MapInfo::Random(), {.ID = "map_1", .File = "one"}, {.ID = "twice", .File = "a"}, {.ID = "twice", .File = "b"}};
    const RoomReply read = RoomReply::Read(json{{"roomId", "r-1"}, {"mapId", "map_1"}}, maps);
    EXPECT_EQ(read.RoomId, "r-1");
    EXPECT_EQ(read.Map.File, "one");

    // Apart from the first, each row spoils one part of an otherwise acceptable reply, so a row
    // that does not throw points to the check that let it through.
    const struct {
        const char* what;
        json reply;
    } refused[] = {
        {"no object", json::array({"r-1", "map_1"})},
        {"no room", {{"mapId", "map_1"}}},
        {"an empty room", {{"roomId", ""}, {"mapId", "map_1"}}},
        // This used to escape as the JSON library's own exception rather than the launch's error.
        {"a room that is a number", {{"roomId", 7}, {"mapId", "map_1"}}},
        {"an unknown map", {{"roomId", "r-1"}, {"mapId", "map_9"}}},
        // The stand-in for any map has no scene: taking it joined the room and then failed to load nothing.
        {"the stand-in for any map", {{"roomId", "r-1"}, {"mapId", MapInfo::Random().ID}}},
        {"a map that the data names twice", {{"roomId", "r-1"}, {"mapId", "twice"}}},
    };
    for (const auto& [what, reply] : refused) {
        EXPECT_THROW(RoomReply::Read(reply, maps), Error) << what;
    }
}

TEST(UserStateTest, MissingCountersAreZeroAndAWrongKindIsAnError) {
    const UserState full =
        UserState::Read(ParseJson(R"({"friendsPending": 3, "clanInvites": 1, "seasonEnd": "2026-12-31T23:59:59Z"})"));
    EXPECT_EQ(full.FriendsPending, 3);
    EXPECT_EQ(full.ClanInvites, 1);
    EXPECT_EQ(FormatDateTime(full.SeasonEnd), "2026-12-31T23:59:59Z");

    // Null counts as missing: clanInvites is null here and the other two members are absent, and
    // all three come out as defaults.
    const UserState empty = UserState::Read(ParseJson(R"({"clanInvites": null})"));
    EXPECT_EQ(empty.FriendsPending, 0);
    EXPECT_EQ(empty.ClanInvites, 0);
    EXPECT_EQ(empty.SeasonEnd, DateTime{});

    // A member that is present with the wrong kind is an error, not a zero. So is a whole document
    // that is valid JSON but no object.
    EXPECT_THROW(UserState::Read(ParseJson(R"({"friendsPending": "many"})")), Error);
    EXPECT_THROW(UserState::Read(ParseJson("[]")), Error);
}

TEST(ProfileReplyTest, EveryMemberReadsLenientlyAndNumbersKeepTheirDigits) {
    const ProfileReply full = ProfileReply::Read(ParseJson(R"({"id": "u1", "name": "Ash", "level": 12,
        "clanId": "c7", "isFriend": true, "canBeFriend": false,
        "inventory": {"armor": "ar_1", "skin": "sk_2", "weapon": "pi_5"}})"));
    EXPECT_EQ(full.Id, "u1");
    EXPECT_EQ(full.Name, "Ash");
    // The level is kept as text, so the number 12 reads as "12" and 2.5 below keeps its fraction.
    EXPECT_EQ(full.Level, "12");
    EXPECT_EQ(full.ClanId, "c7");
    EXPECT_TRUE(full.IsFriend);
    EXPECT_FALSE(full.CanBeFriend);
    EXPECT_EQ(full.Armor, "ar_1");
    EXPECT_EQ(full.Skin, "sk_2");
    EXPECT_EQ(full.Weapon, "pi_5");

    // A number beyond the signed range used to come out as a negative one.
    const ProfileReply odd = ProfileReply::Read(
        ParseJson(R"({"id": 18446744073709551615, "level": 2.5, "clanId": "", "isFriend": 1, "inventory": ["ar_1"]})"));
    // This is 2^64 - 1, the largest unsigned 64-bit value; the same bits taken as signed would
    // read -1.
    EXPECT_EQ(odd.Id, "18446744073709551615");
    EXPECT_EQ(odd.Level, "2.5");
    // An empty clan ID means no clan. Likewise the number 1 is not taken for true, and an
    // inventory that is a list gives no armour, all without an exception.
    EXPECT_EQ(odd.ClanId, std::nullopt);
    EXPECT_FALSE(odd.IsFriend);
    EXPECT_EQ(odd.Armor, std::nullopt);

    // Even a document that is no object gives an empty profile, where UserState throws on the same
    // "[]".
    for (const char* text : {"null", "[]", "\"u1\"", "7"}) {
        const ProfileReply none = ProfileReply::Read(ParseJson(text));
        EXPECT_TRUE(none.Id.empty() && !none.ClanId && !none.Weapon) << text;
    }
}

}  // namespace
}  // namespace tarnwick
