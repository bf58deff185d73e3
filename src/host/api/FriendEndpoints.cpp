/*
 * Keeps friendships, requests for them and invitations to outside contacts, and shows players to
 * each other. A request is one relation from the asker to the other player. Accepting it replaces
 * it with two Friend relations, one each way, so either side can be looked up from its own end.
 * Handlers that create or remove a friendship must therefore treat both.
 */
#include "host/api/Call.h"

namespace tarnwick::host {
namespace {

using enum UserRelationType;

constexpr int kListLength = 20;
constexpr TextLimits kContactLimits{"A contact's id", 1, 128};
constexpr TextLimits kPayloadLimits{"An invitation's id", 1, 128};

/// As the asking player sees it. A request from the other side leaves the way open to send one too.
UserRelationType RelationTo(Call& call, const std::string& otherId) {
    // Friend comes first, so a friendship wins over a request that may still be there.
    for (const UserRelationType type : {Friend, FriendRequest}) {
        if (call.Relations.Has(type, call.PlayerId, otherId)) return type;
    }
    return None;
}

UserInfoFriend FriendRow(const PlayerCard& card, UserRelationType relation) {
    return {card.Id, card.Name, card.SkinId, card.Level, relation, /*IsPlaying=*/true};
}

/// False when the other player has not asked.
bool AcceptRequestOf(Call& call, const std::string& otherId) {
    // The request runs from the other player to the caller. Its removal doubles as the check that
    // it existed, so no friendship arises without one.
    if (!call.Relations.Remove(FriendRequest, otherId, call.PlayerId)) return false;
    call.Relations.Add({.Type = Friend, .PlayerId = call.PlayerId, .TargetId = otherId, .Created = call.Now});
    call.Relations.Add({.Type = Friend, .PlayerId = otherId, .TargetId = call.PlayerId, .Created = call.Now});
    return true;
}

std::string CreateRelation(Call& call) {
    Relation relation{.Type = call.Enum<UserRelationType>("type"), .PlayerId = call.PlayerId, .Created = call.Now};
    if (relation.Type == SocialInvite) {
        // The target is a contact outside the game, so it is checked as text and not looked up
        // among the players.
        relation.TargetId = CheckedText(call.Text("userId"), kContactLimits);
        relation.Payload = CheckedText(call.Text("payload"), kPayloadLimits);
    } else {
        Require(relation.Type == FriendRequest, "This kind of relation cannot be asked for");
        relation.TargetId = call.Players.Card(call.Text("userId")).Id;
        Require(relation.TargetId != call.PlayerId, "You cannot befriend yourself");
        Require(RelationTo(call, relation.TargetId) != Friend, "You are friends already");
        // Two players who ask each other become friends at once: if A has asked B, then B's own
        // request accepts A's, and no second request is stored.
        if (AcceptRequestOf(call, relation.TargetId)) return kDone;
    }
    call.Relations.Add(relation);
    return kDone;
}

std::string Accept(Call& call) {
    Require(AcceptRequestOf(call, call.Text("userId")), "This player has not asked to be your friend");
    return kDone;
}

std::string Reject(Call& call) {
    Require(call.Relations.Remove(FriendRequest, call.Text("userId"), call.PlayerId),
            "This player has not asked to be your friend");
    return kDone;
}

std::string Delete(Call& call) {
    // The first removal proves the friendship; the second clears its mirror, without which the
    // other player would still list the caller.
    Require(call.Relations.Remove(Friend, call.PlayerId, call.Text("userId")), "This player is not your friend");
    call.Relations.Remove(Friend, call.Text("userId"), call.PlayerId);
    return kDone;
}

std::string PlayersRelatedAs(Call& call, UserRelationType type) {
    std::vector<UserInfoFriend> rows;
    // Looks at relations that point to the caller. For Friend these are the mirrors and so give
    // all friends; for FriendRequest they are the players who asked, not those whom the caller
    // asked.
    for (const Relation& relation : call.Relations.OfTarget(type, call.PlayerId)) {
        rows.push_back(FriendRow(call.Players.Card(relation.PlayerId), type));
    }
    return ToJson(rows);
}

std::string List(Call& call) {
    return PlayersRelatedAs(call, Friend);
}

std::string Pending(Call& call) {
    return PlayersRelatedAs(call, FriendRequest);
}

/// Without a text it recommends those who have played lately and are not friends yet.
std::string Search(Call& call) {
    const std::string text = SearchText(call);
    std::vector<UserInfoFriend> rows;
    for (const PlayerCard& card :
         text.empty() ? call.Players.LastSignedIn(kListLength) : call.Players.Search(text, kListLength)) {
        const UserRelationType relation = RelationTo(call, card.Id);
        // The caller is left out of both kinds of list, friends only out of the recommendations.
        // This happens after the limit, so fewer than 20 rows may come back.
        if (card.Id != call.PlayerId && !(text.empty() && relation == Friend))
            rows.push_back(FriendRow(card, relation));
    }
    return ToJson(rows);
}

/// The equipped weapon that the player's own lobby shows.
std::string BestWeapon(const GameData& data, const Account& account) {
    const Goods* best = nullptr;
    for (const UserItem& owned : account.Inventory) {
        const Goods* item = data.FindItem(owned.Id);
        // Skips what is unknown to the game data, is no weapon, stacks, or is not equipped.
        if (!item || !item->Weapon || item->Stacks() || owned.Slot == ItemSlot::None) continue;
        // On equal worth the first one stays: of 300, 500 and 500 the second entry is chosen.
        if (!best || item->Worth > best->Worth) best = item;
    }
    return best ? best->Id : std::string();
}

std::string Profile(Call& call) {
    const Account other = call.Players.Load(call.Text("userId"));
    const UserRelationType relation = RelationTo(call, other.Id);
    auto inventory = nlohmann::json::object();
    for (const auto& [key, itemId] :
         {std::pair("armor", other.ItemIdInSlot(ItemSlot::Armor)), std::pair("weapon", BestWeapon(call.Data, other)),
          std::pair("skin", other.ItemIdInSlot(ItemSlot::Skin))}) {
        // An empty slot is left out of the object instead of being sent as an empty id.
        if (!itemId.empty()) inventory[key] = itemId;
    }
    // A request that the caller has already sent makes canBeFriend false. One from the other
    // player does not, since answering it with a request makes them friends.
    nlohmann::json profile{{"id", other.Id},
                           {"name", other.Name},
                           {"level", other.Level},
                           {"inventory", inventory},
                           {"isFriend", relation == Friend},
                           {"canBeFriend", relation == None && other.Id != call.PlayerId}};
    if (other.ClanId) profile["clanId"] = *other.ClanId;
    return profile.dump();
}

}  // namespace

std::vector<Endpoint> FriendEndpoints() {
    using enum Endpoint::Kinds;
    return {
        {"friend/relation_create", Get, CreateRelation},
        {"friend/accept", Get, Accept},
        {"friend/reject", Get, Reject},
        {"friend/delete", Get, Delete},
        {"friend/list", Get, List},
        {"friend/pending", Get, Pending},
        {"friend/search", Get, Search},
        {"friend/get", Get, Profile},
    };
}

}  // namespace tarnwick::host
