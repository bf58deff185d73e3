/*
 * Gives the host tests a running host, three signed-in players and short forms of the usual steps.
 * The helpers go through the HTTP API as a client would, so a refusal anywhere in them surfaces as
 * a thrown Error. The fixed numbers reach the host as tweaks when it is constructed, and the
 * players then sign up against its address.
 */
#pragma once

#include <gmock/gmock.h>

#include "game/backend/BattleRecords.h"
#include "game/backend/SocialRecords.h"
#include "support/ApiPlayer.h"
#include "support/TestHost.h"

// Passes only if the call throws an Error whose message contains the text. Commas in the call must
// stand inside its parentheses, or the preprocessor splits it.
#define EXPECT_REFUSED(call, text) EXPECT_THAT([&] { call; }, testing::ThrowsMessage<Error>(testing::HasSubstr(text)))

namespace tarnwick {

/// A host with three players. The numbers that tests count with are set here, so balancing the game breaks none.
class HostTest : public testing::Test {
protected:
    explicit HostTest(const std::vector<std::string>& tweaks = {}) : Host(withTestNumbers(tweaks)) {}

    ApiPlayer NewPlayer(const std::string& device) { return {Host.ApiUrl(), device}; }

    /// Sessions do not outlast a long wait, so everyone signs in again.
    void Wait(DateTime::duration time) {
        Host.Advance(time);
        // Players that a test makes with NewPlayer are not renewed here. A wait of zero is useful
        // too: it signs the three in again after a restart.
        for (ApiPlayer* player : {&Ann, &Bob, &Cat}) player->SignIn();
    }

    static std::string Seat(const ApiPlayer& player, const std::string& mode = "Team") {
        return player.Get("battle/room_get", {{"mode", mode}})["roomId"];
    }

    static BattleResult ResultOf(const ApiPlayer& player, const std::string& roomId) {
        return FromJsonTree<BattleResult>(player.Get("battle/result", {{"roomId", roomId}}));
    }

    /// A whole team round, which Ann wins against Bob. Returns the room's id.
    std::string PlayRound(int annsScores, const BattleStats& annsStats = {}) {
        // Bob asks for the same mode right after Ann and his answer is not read, so the round
        // relies on the host seating both in one room.
        const std::string roomId = Seat(Ann);
        Seat(Bob);
        Ann.Get("battle/start", {{"roomId", roomId}});
        Ann.Post("battle/finish", Report(roomId, annsScores, annsStats));
        return roomId;
    }

    // Ann's team wins by its one victory point, whatever her scores are. Bob is only listed, with
    // default scores and statistics.
    std::string Report(const std::string& roomId, int annsScores, const BattleStats& annsStats = {}) const {
        return ToJson(BattleFinishModel{
            roomId, {.Users = {{Ann.Id, annsScores, annsStats}}, .VictoryPoints = 1}, {.Users = {{Bob.Id}}}});
    }

    /// Returns the clan's id.
    static std::string Found(const ApiPlayer& owner, const std::string& name, ClanPrivacyType privacy = {}) {
        owner.Post("clan/create", ToJson(Clan{.PrivacyType = privacy, .Name = name}));
        // Throws if the owner has no clan after the request, so a test never goes on with an empty
        // id.
        return owner.Load().ClanId.value();
    }

    /// Returns the invitation's id.
    static std::string Invite(const ApiPlayer& member, const ApiPlayer& guest) {
        member.Get("clan/invite_join", {{"userId", guest.Id}});
        // Takes the last invitation in the guest's list for the one just sent.
        return guest.Get("clan/user_get_invites")["relations"].back();
    }

    static void Recruit(const ApiPlayer& member, const ApiPlayer& guest) {
        guest.Get("clan/accept_relation", {{"relationId", Invite(member, guest)}});
    }

    Clan ClanOf(const std::string& id) const {
        // Ann does the asking even for clans that she is not in.
        return FromJsonTree<Clan>(Ann.Get("clan/get_detail", {{"clanId", id}}));
    }

    /// A quantity of 0 when the player does not own the item.
    static UserItem ItemOf(const ApiPlayer& player, const std::string& id) {
        const User user = player.Load();
        const auto found = std::ranges::find(user.Inventory, id, &UserItem::Id);
        // Returns a copy, since the user that holds the inventory ends with this method.
        return found == user.Inventory.end() ? UserItem() : *found;
    }

    // Must stay above the players, whose initializers need the host's address.
    TestHost Host;
    ApiPlayer Ann = NewPlayer("device of Ann");
    ApiPlayer Bob = NewPlayer("device of Bob");
    ApiPlayer Cat = NewPlayer("device of Cat");

private:
    static std::vector<std::string> withTestNumbers(const std::vector<std::string>& tweaks) {
        // A won round with 5000 scores brings 1 + 5 + 50 * 2 = 106 medals by the battle rule
        // below.
        std::vector<std::string> all{
            "rules.start.coins=1000",
            "rules.start.crystals=60",
            R"(item.sh_1.priceItem={"money1": 600})",
            R"(item.av_1.priceItem={"money1": 100})",
            R"(item.armor_1.priceItem={"money1": 600})",
            R"(item.gr_1_1.priceItem={"money1": 90})",
            "level.*.exp=200",
            "level.*.coins=100",
            "level.*.crystals=4",
            "mode.*.duration=30",
            R"(rules.battle={"played": {"coins": 30, "exp": 40, "medals": 1}, "victory": {"coins": 50, "exp": 50, "medals": 5},
                "per_100_scores": {"coins": 6, "exp": 8, "medals": 2}, "max_scores": 5000, "paid_rounds_per_hour": 8})",
            R"(rules.daily={"chest_keys": 1, "spare_quests": 1, "all_done_crystals": 5,
                "quest_coins": {"Kills": 70, "KillsHeadshot": 70, "KillsGrenade": 70, "PickupAmmo": 70}})",
            R"(rules.clan={"places": 2, "max_places": 7, "icons": 12, "chest": {"coins": 200, "crystals": 2},
                "season_crystals": [30]})",
            R"(rules.video={"bonus_percent": 50, "welcome": {"coins": 100, "crystals": 1}})",
        };
        // The tweaks of a test come last, after the general values that they refine, such as
        // rules.clan.places after rules.clan.
        all.insert(all.end(), tweaks.begin(), tweaks.end());
        return all;
    }
};

}  // namespace tarnwick
