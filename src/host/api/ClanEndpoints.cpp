/*
 * Runs clans: founding, changing and growing them, finding them, and moving players in and out.
 * Most changes first load the caller's clan from the caller's membership, and go through OwnedClan
 * where the owner's word is needed. Invitations and requests are both relations from a player to a
 * clan, so one pair of handlers accepts or declines either kind. Joining and leaving meet in
 * AddMember and RemoveMember, which also pass on ownership and disband an emptied clan. Several
 * handlers save before their last check and rely on a refused request being undone whole.
 */
#include "host/api/Progress.h"

namespace tarnwick::host {
namespace {

using enum UserRelationType;

/// The client shows these three as constants of its own.
constexpr Money kCreationPrice{.Coins = 50};
constexpr Money kExpansionPrice{.Crystals = 50};
constexpr int kPlacesPerExpansion = 5;

constexpr TextLimits kNameLimits{"A clan's name", PlayerText::ClanName.Shortest, PlayerText::ClanName.Longest};
constexpr TextLimits kMottoLimits{"A clan's motto", PlayerText::ClanMotto.Shortest, PlayerText::ClanMotto.Longest};
constexpr int kListLength = 20;

// Goes by the membership table and not by an id from the client, so the caller cannot name another
// clan here.
Clan OwnClan(Call& call) {
    const auto id = call.Clans.IdOfMember(call.PlayerId);
    Require(id.has_value(), "You are not in a clan");
    return call.Clans.Load(*id);
}

Clan OwnedClan(Call& call) {
    Clan clan = OwnClan(call);
    Require(clan.OwnerId == call.PlayerId, "Only the clan's owner can do that");
    return clan;
}

// Carries the clan's name instead of its id, so the message still makes sense after the clan is
// gone.
void Notify(Call& call, const std::string& playerId, UserNotificationType type, const Clan& clan) {
    EditAccount(call, playerId, [&](Account& account) { account.Notify({.Type = type, .ValueStr = clan.Name}); });
}

// The relations must go along with the clan: InvitesToPlayer loads the clan of each invitation,
// and one left behind would point to a clan that no longer exists.
void Disband(Call& call, const Clan& clan) {
    call.Relations.RemoveOfTarget(ClanJoinInvite, clan.Id);
    call.Relations.RemoveOfTarget(ClanJoinRequest, clan.Id);
    call.Clans.Remove(clan.Id);
}

/// An owner who goes leaves the clan to its longest-standing member, and the last member takes the clan along.
void RemoveMember(Call& call, Clan clan, const std::string& playerId) {
    call.Clans.RemoveMember(playerId);
    // Keeps this copy in step with the table, since the lines below decide by it who is left.
    std::erase(clan.UserIds, playerId);
    if (clan.UserIds.empty()) {
        Disband(call, clan);
    } else if (clan.OwnerId == playerId) {
        // The first entry is the longest-standing member only as long as UserIds keeps the order
        // of joining.
        clan.OwnerId = clan.UserIds.front();
        call.Clans.Save(clan);
    }
}

/// The player's requests to other clans lapse, or one of those could pull the player out again.
void AddMember(Call& call, const Clan& clan, const std::string& playerId) {
    // A player is in one clan at a time, so the old one is left first. That may hand it to a new
    // owner, or disband it if this was its last member.
    if (const auto former = call.Clans.IdOfMember(playerId)) RemoveMember(call, call.Clans.Load(*former), playerId);
    call.Clans.AddMember(clan.Id, playerId);
    call.Relations.RemoveOfPlayer(ClanJoinRequest, playerId);
    // Only the invitation to this clan is used up; those to other clans stay open.
    call.Relations.Remove(ClanJoinInvite, playerId, clan.Id);
}

Clan PostedClan(const Call& call) {
    return Parsed("The clan is malformed", [&] { return FromJson<Clan>(call.Payload); });
}

/// Takes the four things that a player chooses, and nothing else of the posted record.
void SaveWithChoices(Call& call, Clan& clan, const Clan& posted) {
    clan.Name = CheckedText(posted.Name, kNameLimits);
    clan.Description = CheckedText(posted.Description, kMottoLimits);
    clan.IconIndex = posted.IconIndex;
    clan.PrivacyType = posted.PrivacyType;
    // A free name falls back to this clan's own id and passes, and so does the name that the clan
    // already has. Only another clan's id fails.
    Require(call.Clans.IdOfName(clan.Name).value_or(clan.Id) == clan.Id, "The name is already taken");
    Require(clan.IconIndex >= 0 && clan.IconIndex < call.Data.Rules.Clans.Icons, "There is no such icon");
    Require(IsDefined(clan.PrivacyType), "There is no such type of clan");
    call.Clans.Save(clan);
}

std::string Create(Call& call) {
    Require(!call.Clans.IdOfMember(call.PlayerId), "You are already in a clan");
    // The id is needed before the choices are checked, because the name's check compares the
    // holder with it.
    Clan clan{.Id = call.NewPublicId(call.Clans), .MaxPlayers = call.Data.Rules.Clans.Places, .OwnerId = call.PlayerId};
    SaveWithChoices(call, clan, PostedClan(call));
    // The clan is already saved here. A refusal to pay undoes it along with the rest of the
    // request.
    EditAccount(call, call.PlayerId, [](Account& account) { account.Pay(kCreationPrice); });
    AddMember(call, clan, call.PlayerId);
    return kDone;
}

std::string Update(Call& call) {
    const Clan posted = PostedClan(call);
    // The stored record is the base for the change, so members, owner and places cannot be altered
    // through the posted one.
    Clan clan = OwnedClan(call);
    Require(posted.Id == clan.Id, "This is not your clan");
    SaveWithChoices(call, clan, posted);
    return kDone;
}

std::string Delete(Call& call) {
    const Clan clan = OwnedClan(call);
    Require(call.Text("clanId") == clan.Id, "This is not your clan");
    for (const std::string& memberId : clan.UserIds) {
        // The members are told as if they had been kicked; the owner, who asked for this, is not.
        if (memberId != call.PlayerId) Notify(call, memberId, UserNotificationType::ClanKick, clan);
    }
    Disband(call, clan);
    return kDone;
}

std::string Expand(Call& call) {
    Clan clan = OwnedClan(call);
    clan.MaxPlayers += kPlacesPerExpansion;
    // Checked after the growth: with a limit of 50, a clan of 45 places may grow to 50, but one of
    // 46 may not.
    Require(clan.MaxPlayers <= call.Data.Rules.Clans.MaxPlaces, "The clan cannot grow any larger");
    EditAccount(call, call.PlayerId, [](Account& account) { account.Pay(kExpansionPrice); });
    call.Clans.Save(clan);
    return kDone;
}

std::string Leave(Call& call) {
    RemoveMember(call, OwnClan(call), call.PlayerId);
    return kDone;
}

std::string Kick(Call& call) {
    const Clan clan = OwnedClan(call);
    const std::string memberId = call.Text("userId");
    Require(std::ranges::count(clan.UserIds, memberId), "This player is not in your clan");
    // An owner goes through Leave instead, which hands the clan on.
    Require(memberId != call.PlayerId, "You cannot kick yourself");
    RemoveMember(call, clan, memberId);
    Notify(call, memberId, UserNotificationType::ClanKick, clan);
    return kDone;
}

/// The client reads anything but "true" as taken, and stops checking after a refusal. So a name that cannot be had
/// for any other reason is "false" too.
std::string CheckName(Call& call) {
    try {
        const auto holder = call.Clans.IdOfName(CheckedText(call.Text("name"), kNameLimits));
        // True for a name nobody holds, and for the name of the caller's own clan, so that an
        // owner who edits the clan can keep it.
        return ToJson(!holder || call.Clans.Load(*holder).OwnerId == call.PlayerId);
    } catch (const Refusal&) {
        return ToJson(false);
    }
}

std::string Search(Call& call) {
    // The comparison is exact: "true" in lower case counts as a search by text.
    const bool isTop = call.Text("topMode") == "True";
    ClanSearchResult result{.Clans = call.Clans.Search(isTop ? "" : SearchText(call), kListLength)};
    const auto ownId = call.Clans.IdOfMember(call.PlayerId);
    // Set only for the top list. The player's own clan then follows as an extra last row, so there
    // may be 21 rows.
    result.IsOwnOutside = isTop && ownId && !std::ranges::count(result.Clans, *ownId, &Clan::Id);
    if (result.IsOwnOutside) result.Clans.push_back(call.Clans.Load(*ownId));
    return ToJson(result);
}

/// Ordered, like the records beside which these rows travel.
using Ordered = nlohmann::ordered_json;

Ordered PlayerRow(const PlayerCard& card) {
    return {{"Id", card.Id}, {"Name", card.Name}, {"Level", card.Level}, {"ActiveSkin", card.SkinId}};
}

std::string Detail(Call& call) {
    const Clan clan = call.Clans.Load(call.Text("clanId"));
    // The record goes through its own JSON and back so that the member rows can be added to it.
    Ordered detail = Ordered::parse(ToJson(clan));
    detail["Users"] = Ordered::array();
    for (const ClanTable::Member& member : call.Clans.Members(clan.Id)) {
        // Appending returns the new row, to which this adds the one value that PlayerRow does not
        // know.
        detail["Users"].emplace_back(PlayerRow(member))["Medals"] = member.Medals;
    }
    return detail.dump();
}

std::string RequestJoin(Call& call) {
    const Clan clan = call.Clans.Load(call.Text("clanId"));
    if (const auto ownId = call.Clans.IdOfMember(call.PlayerId)) {
        Require(*ownId != clan.Id, "You are already in this clan");
        // A plain member may ask to change clans, and AddMember takes care of the move. An owner
        // must first leave or delete the clan.
        Require(call.Clans.Load(*ownId).OwnerId != call.PlayerId, "You have a clan of your own");
    }
    call.Relations.Add({.Type = ClanJoinRequest, .PlayerId = call.PlayerId, .TargetId = clan.Id, .Created = call.Now});
    return kDone;
}

std::string Invite(Call& call) {
    Clan clan = OwnClan(call);
    // Any member may invite to a clan that is not private; for a private one this refuses all but
    // the owner.
    if (clan.PrivacyType == ClanPrivacyType::Private) clan = OwnedClan(call);
    const std::string guestId = call.Players.Card(call.Text("userId")).Id;
    Require(!std::ranges::count(clan.UserIds, guestId), "This player is already in your clan");
    // No place is held for the guest, so Accept checks for space again.
    Require(clan.HasFreeSpace(), "The clan is full");
    // The guest is the PlayerId although someone else sends this. Invitations and requests thus
    // read the same way, and Accept can add PlayerId to TargetId for both.
    call.Relations.Add({.Type = ClanJoinInvite, .PlayerId = guestId, .TargetId = clan.Id, .Created = call.Now});
    return kDone;
}

/// An invitation is the invited player's to answer, and a request the clan owner's.
Relation RelationToAnswer(Call& call) {
    const auto relation = call.Relations.Find(call.Text("relationId"));
    const bool isAddressee =
        relation &&
        ((relation->Type == ClanJoinInvite && relation->PlayerId == call.PlayerId) ||
         (relation->Type == ClanJoinRequest && call.Clans.Load(relation->TargetId).OwnerId == call.PlayerId));
    // One answer covers a relation that does not exist and one that belongs to someone else, so
    // the caller does not learn which it was.
    Require(isAddressee, "There is no such invitation or request for you");
    return *relation;
}

std::string Accept(Call& call) {
    const Relation relation = RelationToAnswer(call);
    const Clan clan = call.Clans.Load(relation.TargetId);
    // Nothing is removed here, so the invitation or request can still be accepted once there is
    // space.
    if (!clan.HasFreeSpace()) return ToJson(ClanAcceptResult::Full);
    AddMember(call, clan, relation.PlayerId);
    // Whoever accepts an invitation is the one who joins, so only a request has someone else to
    // tell. AddMember has already removed the relation in both cases.
    if (relation.Type == ClanJoinRequest) Notify(call, relation.PlayerId, UserNotificationType::ClanAccept, clan);
    return ToJson(ClanAcceptResult::OK);
}

std::string Decline(Call& call) {
    const Relation relation = RelationToAnswer(call);
    call.Relations.Remove(relation.Type, relation.PlayerId, relation.TargetId);
    if (relation.Type == ClanJoinRequest) {
        Notify(call, relation.PlayerId, UserNotificationType::ClanDecline, call.Clans.Load(relation.TargetId));
    }
    return kDone;
}

std::string RequestsToClan(Call& call) {
    auto rows = Ordered::array();
    for (const Relation& request : call.Relations.OfTarget(ClanJoinRequest, OwnedClan(call).Id)) {
        rows.emplace_back(PlayerRow(call.Players.Card(request.PlayerId)))["RelationId"] = request.Id;
    }
    return rows.dump();
}

/// What the client shows as already sent: the player's requests, and the invitations of the player's clan.
std::string SentByPlayer(Call& call) {
    std::vector<Relation> sent = call.Relations.OfPlayer(ClanJoinRequest, call.PlayerId);
    if (const auto clanId = call.Clans.IdOfMember(call.PlayerId)) {
        std::ranges::move(call.Relations.OfTarget(ClanJoinInvite, *clanId), std::back_inserter(sent));
    }
    std::vector<UserRelation> rows;
    rows.reserve(sent.size());
    for (const Relation& relation : sent) {
        // For an invitation UserId1 is the invited player, not the member who sent it.
        rows.push_back({.Id = relation.Id,
                        .UserId1 = relation.PlayerId,
                        .ClanId = relation.TargetId,
                        .Type = relation.Type,
                        .Created = relation.Created});
    }
    return ToJson(rows);
}

std::string InvitesToPlayer(Call& call) {
    std::vector<std::string> ids;
    std::vector<Clan> clans;
    // The two lists run in parallel: the first id belongs to the first clan, so both must grow
    // together.
    for (const Relation& invite : call.Relations.OfPlayer(ClanJoinInvite, call.PlayerId)) {
        ids.push_back(invite.Id);
        clans.push_back(call.Clans.Load(invite.TargetId));
    }
    return Ordered{{"relations", ids}, {"clans", Ordered::parse(ToJson(clans))}}.dump();
}

}  // namespace

// Create and Update are POSTs because they carry a clan's record; the rest find what they need in
// the query.
std::vector<Endpoint> ClanEndpoints() {
    using enum Endpoint::Kinds;
    return {
        {"clan/create", Post, Create},
        {"clan/update", Post, Update},
        {"clan/delete", Get, Delete},
        {"clan/expand", Get, Expand},
        {"clan/leave", Get, Leave},
        {"clan/kick", Get, Kick},
        {"clan/check_name", Get, CheckName},
        {"clan/search", Get, Search},
        {"clan/get_detail", Get, Detail},
        {"clan/request_join", Get, RequestJoin},
        {"clan/invite_join", Get, Invite},
        {"clan/accept_relation", Get, Accept},
        {"clan/remove_relation", Get, Decline},
        {"clan/get_requests", Get, RequestsToClan},
        {"clan/user_get_requests", Get, SentByPlayer},
        {"clan/user_get_invites", Get, InvitesToPlayer},
    };
}

}  // namespace tarnwick::host
