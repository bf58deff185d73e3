/*
 * Plays the friends screen as one signed-in player, from the lists and the search to the profile
 * page with its friend and clan buttons and its turning figure. Other players act straight on the
 * host through ApiPlayer, so the client learns of their doings when it next loads or when the host
 * refuses a request. Tests open a menu entry, wait for rows with the Await helpers, tap, wait
 * until the screen is no longer busy, and then compare the widgets, the local Character and the
 * host's own lists. Waiting comes before checking because replies arrive over several frames.
 */
#include "engine/base/Text.h"
#include "engine/widgets/TextLayout.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/CameraModel.h"
#include "game/avatar/CharacterEquipper.h"
#include "game/core/Character.h"
#include "game/core/Data.h"
#include "game/locale/Locale.h"
#include "game/menus/FriendsScreen.h"
#include "game/menus/MenusTest.h"

namespace tarnwick {
namespace {

/// The friends screen on a real host, signed in as the test's player, with other players of the test's own.
class FriendsTest : public MenusTest {
protected:
    FriendsTest() {
        SignIn();
        UseEnglishTexts();
        Friends = Manager->Screens.Friends.As<FriendsScreen>();
    }

    Character& Player() const { return *Root().Character; }

    /// A player on the host who has the name given.
    ApiPlayer Other(const std::string& name) {
        // The device text contains the name, so players with different names present different
        // devices to the host.
        ApiPlayer other(Host.ApiUrl(), "device of " + name);
        other.Get("player/name", {{"name", name}});
        return other;
    }
    void AskMe(const ApiPlayer& other) {
        other.Get("friend/relation_create", {{"userId", Me.Id}, {"type", "FriendRequest"}, {"payload", ""}});
    }
    // Both halves, the request and its acceptance, run on the host without the screen. Tests also
    // call it in mid-flow to make the client's view out of date.
    void BefriendMe(const ApiPlayer& other) {
        AskMe(other);
        Me.Get("friend/accept", {{"userId", other.Id}});
    }
    /// Ids of a list of the host's, as the test's player sees it: "friend/list" or "friend/pending".
    std::vector<std::string> HostList(const ApiPlayer& player, const std::string& endpoint) const {
        std::vector<std::string> ids;
        for (const auto& row : player.Get(endpoint)) ids.push_back(row["UserId"]);
        return ids;
    }

    // Menu entry 0 is the friends list, 1 the search and 2 the invites. The frames between Show
    // and the tap let the screen come up first.
    void Open(size_t menuEntry) {
        Friends->Show();
        World.RunFrames();
        Tap(Friends->Controls.MenuButtons[menuEntry]->Controls.Toggle->GetNode());
    }
    // Rows on their way to destruction may still be children of the content, so they are left out;
    // otherwise a list that was just rebuilt would count old and new rows together.
    template <class Row>
    std::vector<Handle<Row>> Rows(const widgets::Rect& content) const {
        std::vector<Handle<Row>> rows;
        for (Node* row : content.GetNode().Children()) {
            if (!row->IsBeingDestroyed()) rows.emplace_back(&row->Require<Row>());
        }
        return rows;
    }
    template <class Row>
    std::vector<Handle<Row>> AwaitRows(const widgets::Rect& content, size_t count) {
        // A timeout is recorded but does not end the test: the rows present at that moment are
        // returned, and the message tells how many there were.
        EXPECT_TRUE(RunUntil([&] { return Rows<Row>(content).size() == count; }))
            << "rows: " << Rows<Row>(content).size();
        return Rows<Row>(content);
    }
    /// The row of that player, once the list has it.
    template <class Row>
    Handle<Row> AwaitRowOf(const widgets::Rect& content, const std::string& userId) {
        // The lambda stores the handle in the same poll that ends the wait, so no second search is
        // needed. After a timeout the handle returned is empty.
        Handle<Row> found;
        const auto has = [&] {
            for (const Handle<Row>& row : Rows<Row>(content)) {
                if (row->Friend.UserId == userId) found = row;
            }
            return static_cast<bool>(found);
        };
        EXPECT_TRUE(RunUntil(has)) << "no row of " << userId;
        return found;
    }
    /// The invites entry's badge as it shows: empty when hidden.
    std::string InvitesBadge() const {
        const auto& badge = Friends->Controls.MenuButtons[FriendsScreen::kInvitesButton]->Controls.Badge;
        // Looks at the parents too, so a badge inside a hidden menu also reads as empty.
        if (!badge->GetNode().IsActiveInHierarchy()) return "";
        return badge->GetNode().Get("text").Require<widgets::Text>().GetText();
    }
    // Takes hidden parents into account: a node whose own flag is on still does not show while its
    // page is off.
    bool Shows(const Node& node) const { return node.IsActiveInHierarchy(); }

    Handle<FriendsScreen> Friends;

private:
};

TEST(FriendsOrder, HighestLevelFirstAndEqualLevelsInTheBackendsOrder) {
    // The levels 5, 12, 12, 3 must give b, c, a, d. That b stays ahead of c is the point: the sort
    // has to be stable.
    std::vector<UserInfoFriend> friends{{"a", "", "", 5}, {"b", "", "", 12}, {"c", "", "", 12}, {"d", "", "", 3}};
    SortByLevel(friends);
    std::vector<std::string> ids;
    ids.reserve(friends.size());
    for (const UserInfoFriend& shown : friends) ids.push_back(shown.UserId);
    EXPECT_EQ(ids, (std::vector<std::string>{"b", "c", "a", "d"}));
}

TEST_F(FriendsTest, TheLobbyOpensItAndTheListsAndBadgeFollowTheHost) {
    // Ann becomes a friend while Bob and Cid stay pending, which gives the one friend row and the
    // badge "2" expected below.
    const ApiPlayer ann = Other("Ann"), bob = Other("Bob"), cid = Other("Cid");
    BefriendMe(ann);
    AskMe(bob);
    AskMe(cid);
    Root().SaveData.PrivacyShown = true;
    Root().Settings.ShowTutorialOnStartUp = false;
    Lobby->Show();
    ASSERT_TRUE(RunUntil([&] { return !Lobby->IsBusy(); }));
    Tap(Lobby->Controls.FriendsButton.GetNode());
    ASSERT_EQ(Manager->Top(), Friends);

    // The friends page first, its title, and the invites badge.
    auto friends = AwaitRows<FriendsItem>(*Friends->Controls.Friends->Controls.Content, 1);
    EXPECT_EQ(friends[0]->Controls.NameText->GetText(), "Ann");
    EXPECT_EQ(friends[0]->Controls.DeleteButtonLabel->GetText(), Locale::friend_delete());
    EXPECT_EQ(Friends->Controls.PageTitle->GetText(), Locale::friends());
    EXPECT_FALSE(Shows(Friends->Controls.Friends->Controls.NoFriendsText.GetNode()));
    ASSERT_TRUE(RunUntil([&] { return InvitesBadge() == "2"; })) << "badge: \"" << InvitesBadge() << "\"";

    // Accepting one request and declining the other: rows go, the badge follows, the host agrees.
    Tap(Friends->Controls.MenuButtons[2]->Controls.Toggle->GetNode());
    EXPECT_EQ(Friends->Controls.PageTitle->GetText(), Locale::invites());
    EXPECT_EQ(Friends->Controls.Invites->Controls.Header->GetText(), Locale::friend_invites());
    EXPECT_FALSE(Shows(Friends->Controls.Friends->GetNode()));
    auto invites = AwaitRows<FriendsInviteItem>(*Friends->Controls.Invites->Controls.Content, 2);
    // The order of the two requests is not part of the test, so the rows are told apart by user
    // id.
    const bool isBobFirst = invites[0]->Friend.UserId == bob.Id;
    // References into the vector, which is not changed afterwards: the handle itself turns empty
    // when its row is destroyed, and the check after the accept relies on that.
    const Handle<FriendsInviteItem>& bobs = invites[isBobFirst ? 0 : 1];
    const Handle<FriendsInviteItem>& cids = invites[isBobFirst ? 1 : 0];
    Tap(bobs->Controls.AcceptButton->GetNode());
    // The badge is awaited first; by the time it has followed the accept, the row must be gone as
    // well.
    ASSERT_TRUE(RunUntil([&] { return InvitesBadge() == "1"; }));
    EXPECT_EQ(Rows<FriendsInviteItem>(*Friends->Controls.Invites->Controls.Content).size(), 1u);
    EXPECT_FALSE(bobs);
    Tap(cids->Controls.DeclineButton->GetNode());
    ASSERT_TRUE(RunUntil([&] { return InvitesBadge().empty(); }));
    EXPECT_TRUE(Rows<FriendsInviteItem>(*Friends->Controls.Invites->Controls.Content).empty());
    EXPECT_FALSE(Friends->IsBusy);
    EXPECT_THAT(HostList(Me, "friend/list"), testing::UnorderedElementsAre(ann.Id, bob.Id));
    EXPECT_TRUE(HostList(Me, "friend/pending").empty());
    // Looks from Cid's side too: a decline must not leave a friendship that one of the two still
    // sees.
    EXPECT_TRUE(HostList(cid, "friend/list").empty());

    // The friends page loads again when it is shown again.
    Tap(Friends->Controls.MenuButtons[0]->Controls.Toggle->GetNode());
    friends = AwaitRows<FriendsItem>(*Friends->Controls.Friends->Controls.Content, 2);
    EXPECT_THAT(World.TakeErrors(), testing::IsEmpty());
}

// What players named themselves is shown letter for letter: no tag tints it, no slot is filled.
TEST_F(FriendsTest, NamesAreShownAsTheyAreInTheListsAndTheProfile) {
    // The open colour tag would be swallowed by rich text and the numbered slot by formatting. The
    // Cyrillic and Chinese letters take several bytes in UTF-8, which is why the comparison below
    // decodes the name into code points.
    const std::vector<std::string> names = {"<color=red>Ли", "{0} \"Маша\" O'Neil", "王小明的战队长龙"};
    for (const std::string& name : names) BefriendMe(Other(name));
    // Comparing GetText alone would not show what is laid out, so the letters of the block are
    // checked too. A tint on a letter means that a tag took effect. "<color=red>Ли" must come out
    // as 13 untinted letters, 11 of them from the tag.
    const auto literally = [](const widgets::Text& text, const std::string& name) {
        const widgets::TextBlock& block = text.Block();
        std::u32string shown;
        for (const widgets::TextBlock::Letter& letter : block.Letters) {
            if (letter.Tint) return false;
            shown += letter.Code;
        }
        return text.GetText() == name && shown == DecodeUtf8(name);
    };
    Open(0);
    const auto rows = AwaitRows<FriendsItem>(*Friends->Controls.Friends->Controls.Content, names.size());
    std::vector<std::string> shown;
    for (const auto& row : rows) {
        EXPECT_TRUE(literally(*row->Controls.NameText, row->Friend.UserName)) << row->Friend.UserName;
        shown.push_back(row->Controls.NameText->GetText());
    }
    // The row order is left open; above, each label was compared with the name in its own row's
    // data, and here the set of names is checked as a whole.
    EXPECT_THAT(shown, testing::UnorderedElementsAreArray(names));
    Tap(rows[0]->Controls.NameText->GetNode());
    const FriendsProfilePage& profile = *Friends->Controls.Profile;
    ASSERT_TRUE(RunUntil([&] { return Shows(profile.GetNode()); }));
    EXPECT_TRUE(literally(*profile.Controls.NameText, rows[0]->Friend.UserName));
}

TEST_F(FriendsTest, DeletingAFriendShowsTheFormerFriendsProfileAndAnEmptyListSaysSo) {
    const ApiPlayer ann = Other("Ann");
    BefriendMe(ann);
    Open(0);
    const auto rows = AwaitRows<FriendsItem>(*Friends->Controls.Friends->Controls.Content, 1);
    Tap(rows[0]->Controls.DeleteButton->GetNode());
    ASSERT_TRUE(RunUntil([&] { return Shows(Friends->Controls.Profile->GetNode()); }));
    const FriendsProfilePage& profile = *Friends->Controls.Profile;
    // The profile that opens is the deleted player's, already in its new state: it offers a friend
    // request and no removal.
    EXPECT_EQ(profile.friendId, ann.Id);
    EXPECT_FALSE(Shows(profile.Controls.UnfriendButton.GetNode()));
    EXPECT_TRUE(Shows(profile.Controls.FriendButton.GetNode()));
    // The profile takes the place of the menu and the pages, so both have to be hidden while it
    // shows and the menu must be back after the return button.
    EXPECT_FALSE(Shows(Friends->Controls.Menu->GetNode()));
    EXPECT_FALSE(Shows(Friends->Controls.PageArea->GetNode()));
    EXPECT_TRUE(HostList(Me, "friend/list").empty());

    Tap(profile.Controls.ReturnButton->GetNode());
    EXPECT_TRUE(Shows(Friends->Controls.Menu->GetNode()));
    const Node& none = Friends->Controls.Friends->Controls.NoFriendsText.GetNode();
    // Awaited rather than expected at once, because the empty label depends on the list that is
    // shown again after the profile.
    ASSERT_TRUE(RunUntil([&] { return Shows(none); }));
    EXPECT_EQ(none.Require<widgets::Text>().GetText(), Locale::friend_no_friends());
    EXPECT_TRUE(Rows<FriendsItem>(*Friends->Controls.Friends->Controls.Content).empty());
}

// A request that gets no reply changes nothing: the row stays, no profile opens, the lost connection is reported and
// the screen can be used again. After an accept or a decline the badge is still refreshed, from the backend.
TEST_F(FriendsTest, AnAcceptDeclineOrRemovalWithoutReplyChangesNothing) {
    const ApiPlayer ann = Other("Ann"), bob = Other("Bob");
    BefriendMe(ann);
    AskMe(bob);
    Open(0);
    const auto friends = AwaitRows<FriendsItem>(*Friends->Controls.Friends->Controls.Content, 1);
    // Set right before the tap, when the list has already loaded, so that the reply lost is the
    // one to the removal.
    LoseNextReply();
    Tap(friends[0]->Controls.DeleteButton->GetNode());
    EXPECT_TRUE(Friends->IsBusy);
    EXPECT_FALSE(friends[0]->Controls.DeleteButton->IsInteractable());
    ASSERT_TRUE(RunUntil([&] { return !Friends->IsBusy; }));
    // Gives the notice and the buttons a few frames to follow the end of the request.
    World.RunFrames(5);
    EXPECT_TRUE(ConnectionLostShows());
    EXPECT_FALSE(Shows(Friends->Controls.Profile->GetNode()));
    // The handle would be empty had the row been destroyed; asserted because the next line goes
    // through it.
    ASSERT_TRUE(friends[0]);
    EXPECT_TRUE(friends[0]->Controls.DeleteButton->IsInteractable());
    EXPECT_EQ(HostList(Me, "friend/list"), std::vector<std::string>{ann.Id});

    // Put away by hand: left showing, it would satisfy the same check in the loop below without a
    // new loss.
    Root().ConnectionLost->SetActive(false);
    Tap(Friends->Controls.MenuButtons[2]->Controls.Toggle->GetNode());
    const auto invites = AwaitRows<FriendsInviteItem>(*Friends->Controls.Invites->Controls.Content, 1);
    ASSERT_TRUE(RunUntil([&] { return InvitesBadge() == "1"; }));
    // Bob's request makes the badge "1" and Cid's, sent in the first pass, makes it "2". It stays
    // "2" in the second pass because neither the accept nor the decline took effect. Both passes
    // tap the same row.
    for (const bool isAccept : {true, false}) {
        // Another request comes meanwhile; the refresh of the badge shows it.
        if (isAccept) AskMe(Other("Cid"));
        LoseNextReply();
        Tap((isAccept ? invites[0]->Controls.AcceptButton : invites[0]->Controls.DeclineButton)->GetNode());
        ASSERT_TRUE(RunUntil([&] { return !Friends->IsBusy; }));
        World.RunFrames(5);
        EXPECT_TRUE(ConnectionLostShows());
        Root().ConnectionLost->SetActive(false);
        // The handle comes from before the loop, so this shows that the row survived and was not
        // replaced by a new one.
        ASSERT_TRUE(invites[0]) << (isAccept ? "accept" : "decline");
        EXPECT_TRUE(RunUntil([&] { return InvitesBadge() == "2"; })) << InvitesBadge();
        EXPECT_TRUE(invites[0]->Controls.AcceptButton->IsInteractable());
    }
    EXPECT_THAT(HostList(Me, "friend/pending"), testing::Contains(bob.Id));
}

TEST_F(FriendsTest, SearchHeadersReturnKeyAndARequestShownAsSentOnlyWhenTheHostTookIt) {
    const ApiPlayer ann = Other("Annabel"), bob = Other("Bobby");
    Open(1);
    FriendsSearchPage& search = *Friends->Controls.Search;
    EXPECT_EQ(Friends->Controls.PageTitle->GetText(), Locale::find_friends());
    // Waits by id and not by number of rows, since the recommendations may hold other players than
    // these two.
    AwaitRowOf<FriendsSearchItem>(*search.Controls.Holder, ann.Id);
    AwaitRowOf<FriendsSearchItem>(*search.Controls.Holder, bob.Id);
    EXPECT_EQ(search.Controls.Header->GetText(), Locale::recommended());

    // One letter is sent but heads the list as recommendations; two letters are a search.
    search.Controls.InputField->SetText("A");
    Tap(search.Controls.SearchButton->GetNode());
    ASSERT_TRUE(RunUntil([&] { return !Friends->IsBusy; }));
    EXPECT_EQ(search.Controls.Header->GetText(), Locale::recommended());
    search.Controls.InputField->SetText("");
    Tap(search.Controls.InputField->GetNode());
    // A piece from inside "Annabel" that "Bobby" lacks, so exactly one row is expected. It goes in
    // through the keyboard, which also tests that Return starts a search as the button does.
    World.Drive("type nnab");
    World.Drive("key Return down");
    World.RunFrames();
    World.Drive("key Return up");
    // Read before the wait for rows: the header has to change with the key press, not with the
    // result.
    EXPECT_EQ(search.Controls.Header->GetText(), Locale::search_result());
    auto rows = AwaitRows<FriendsSearchItem>(*search.Controls.Holder, 1);
    EXPECT_EQ(rows[0]->Friend.UserId, ann.Id);

    // A request that the host refuses keeps the invite button; one that it takes shows as sent.
    const FriendsSearchItem& row = *rows[0];
    EXPECT_TRUE(Shows(row.Controls.InviteButton.GetNode()));
    EXPECT_FALSE(Shows(row.Controls.SentLabel.GetNode()));
    // Done on the host alone, so the row still offers the invitation and the tap sends a request
    // that is bound to be refused.
    BefriendMe(ann);
    Tap(row.Controls.InviteButton->GetNode());
    ASSERT_TRUE(RunUntil([&] { return !Friends->IsBusy; }));
    World.RunFrames(2);
    EXPECT_TRUE(Shows(row.Controls.InviteButton.GetNode()));
    EXPECT_FALSE(Shows(row.Controls.SentLabel.GetNode()));
    EXPECT_THAT(World.TakeErrors(), testing::ElementsAre(testing::HasSubstr("friends already")));

    search.Controls.InputField->SetText("Bobby");
    Tap(search.Controls.SearchButton->GetNode());
    rows = AwaitRows<FriendsSearchItem>(*search.Controls.Holder, 1);
    // The previous result had one row as well, so the count alone cannot tell the two lists apart;
    // the id does.
    ASSERT_EQ(rows[0]->Friend.UserId, bob.Id);
    Tap(rows[0]->Controls.InviteButton->GetNode());
    ASSERT_TRUE(RunUntil([&] { return Shows(rows[0]->Controls.SentLabel.GetNode()); }));
    EXPECT_FALSE(Shows(rows[0]->Controls.InviteButton.GetNode()));
    EXPECT_EQ(rows[0]->Controls.SentLabel->GetText(), Locale::friend_sent());
    // Read as Bob, to show that the label stands for a request that reached him.
    EXPECT_EQ(HostList(bob, "friend/pending"), std::vector<std::string>{Me.Id});
}

TEST_F(FriendsTest, AFriendRequestFromTheProfileEndsWhenTheScreenClosesAndARefusedOneIsNotRecorded) {
    const ApiPlayer ann = Other("Ann"), bob = Other("Bob");
    Open(1);
    // Looks the row up at each use, because the list may have been rebuilt since the profile was
    // opened from it.
    const auto rowOf = [&](const ApiPlayer& player) {
        return AwaitRowOf<FriendsSearchItem>(*Friends->Controls.Search->Controls.Holder, player.Id);
    };
    // Counts the requests from this player in the local relations, not on the host. A count tells
    // more than a search would: 0 means nothing was recorded, and 1 also rules out a double entry.
    const auto requests = [&](const ApiPlayer& player) {
        return std::ranges::count_if(Player().ClanRelations, [&](const UserRelation& relation) {
            return relation.Type == UserRelationType::FriendRequest && relation.UserId1 == Me.Id &&
                   relation.UserId2 == player.Id;
        });
    };
    const FriendsProfilePage& profile = *Friends->Controls.Profile;

    // Refused: the host has made them friends meanwhile.
    Tap(rowOf(ann)->Controls.NameText->GetNode());
    ASSERT_TRUE(RunUntil([&] { return Shows(profile.GetNode()); }));
    EXPECT_EQ(profile.Controls.NameText->GetText(), "Ann");
    EXPECT_EQ(profile.Controls.IdText->GetText(), "ID: " + ann.Id);
    EXPECT_EQ(profile.Controls.LvlLabel->GetText(), "Level");
    ASSERT_TRUE(Shows(profile.Controls.FriendButton.GetNode()));
    // Has to come after the profile has loaded, as the tap needs a friend button that was offered
    // before the two became friends.
    BefriendMe(ann);
    Tap(profile.Controls.FriendButton->GetNode());
    ASSERT_TRUE(RunUntil([&] { return !Friends->IsBusy; }));
    EXPECT_EQ(requests(ann), 0);
    EXPECT_TRUE(Shows(profile.Controls.FriendButton.GetNode()));
    EXPECT_THAT(World.TakeErrors(), testing::ElementsAre(testing::HasSubstr("friends already")));

    // Taken, while the screen closes: the request still ends, is recorded and clears the flag.
    Tap(profile.Controls.ReturnButton->GetNode());
    Tap(rowOf(bob)->Controls.NameText->GetNode());
    // One page object serves both players, so that it shows is not enough; the id tells that it
    // has moved on from Ann to Bob.
    ASSERT_TRUE(RunUntil([&] { return Shows(profile.GetNode()) && profile.friendId == bob.Id; }));
    Tap(profile.Controls.FriendButton->GetNode());
    // Follows the tap on the friend button without a wait for the reply, so that the request is
    // still under way when the screen closes.
    Tap(Friends->Controls.CloseButton->GetNode());
    EXPECT_FALSE(Friends->IsShown);
    // The screen is closed by now, so the flag can clear only if the request's routine goes on
    // without it.
    ASSERT_TRUE(RunUntil([&] { return !Friends->IsBusy; }));
    EXPECT_EQ(requests(bob), 1);
    EXPECT_EQ(HostList(bob, "friend/pending"), std::vector<std::string>{Me.Id});

    // Opened again, it shows the menu and the pages, not the profile.
    Friends->Show();
    World.RunFrames();
    EXPECT_FALSE(Shows(profile.GetNode()));
    EXPECT_TRUE(Shows(Friends->Controls.Menu->GetNode()));
    EXPECT_TRUE(Shows(Friends->Controls.PageArea->GetNode()));
}

TEST_F(FriendsTest, TheProfileInvitesIntoTheClanAndKicksOut) {
    const ApiPlayer ann = Other("Ann");
    Me.Post("clan/create", ToJson(Clan{.Name = "Tarns"}));
    // The clan was created on the host behind the client's back; reloading the user brings it into
    // the local Character, which the profile's clan buttons depend on.
    const RoutineHandle reload = Root().StartRoutine(Root().LoadUser(true));
    ASSERT_TRUE(RunUntil([&] { return reload.IsDone(); }));
    ASSERT_TRUE(Player().Clan);
    Open(1);
    // The row is not used: waiting for it lets the search page finish loading before the profile
    // is opened directly by id.
    AwaitRowOf<FriendsSearchItem>(*Friends->Controls.Search->Controls.Holder, ann.Id);
    Friends->ProfileShow(ann.Id);
    const FriendsProfilePage& profile = *Friends->Controls.Profile;
    ASSERT_TRUE(RunUntil([&] { return Shows(profile.GetNode()); }));
    ASSERT_TRUE(Shows(profile.Controls.InviteClanButton.GetNode()));
    EXPECT_FALSE(Shows(profile.Controls.KickClanButton.GetNode()));

    // The invitation hides the button at once, from the local relation alone.
    Tap(profile.Controls.InviteClanButton->GetNode());
    ASSERT_TRUE(RunUntil([&] { return !Shows(profile.Controls.InviteClanButton.GetNode()); }));
    // Fetched as Ann, which shows that the invitation reached the host and yields the relation id
    // she needs to accept it.
    const nlohmann::json invites = ann.Get("clan/user_get_invites");
    ASSERT_EQ(invites["relations"].size(), 1u);
    ann.Get("clan/accept_relation", {{"relationId", invites["relations"][0].get<std::string>()}});

    // A member, seen by the owner: kicking takes Ann out here and on the host, and the reloaded profile offers the
    // invitation again.
    Player().Clan->UserIds.push_back(ann.Id);
    Tap(profile.Controls.ReturnButton->GetNode());
    Friends->ProfileShow(ann.Id);
    ASSERT_TRUE(RunUntil([&] { return Shows(profile.Controls.KickClanButton.GetNode()); }));
    Tap(profile.Controls.KickClanButton->GetNode());
    // Two conditions, since the button goes away with the reloaded profile and the checks below
    // need the request to have ended as well.
    ASSERT_TRUE(RunUntil([&] { return !Friends->IsBusy && !Shows(profile.Controls.KickClanButton.GetNode()); }));
    EXPECT_THAT(Player().Clan->UserIds, testing::Not(testing::Contains(ann.Id)));
    EXPECT_FALSE(ann.Load().ClanId);
    EXPECT_TRUE(Shows(profile.Controls.InviteClanButton.GetNode()));
    EXPECT_THAT(World.TakeErrors(), testing::IsEmpty());
}

TEST_F(FriendsTest, TheProfilesFigureWearsThePlayersArmourSkinAndWeapon) {
    bool failed = false;
    // The item lists have to be in Root before a profile opens, as the figure is dressed by item
    // id. The success callback assigns the four lists in one go, so the order in both ties must
    // match.
    const RoutineHandle items = Root().StartRoutine(Data::ItemsLoad(
        true,
        [](auto weapons, auto dresses, auto skins, auto consumables) {
            std::tie(Root().Weapons, Root().Dresses, Root().Skins, Root().Consumales) =
                std::tie(weapons, dresses, skins, consumables);
        },
        [&failed] { failed = true; }));
    ASSERT_TRUE(RunUntil([&] { return items.IsDone(); }));
    // IsDone tells that the routine has ended, not how; the flag set by the second callback tells
    // a failure from a success.
    ASSERT_FALSE(failed);
    const ApiPlayer ann = Other("Ann"), bob = Other("Bob");
    // Ann buys each item before putting it into its slot, and the slot travels as the number of
    // its enum value. Bob gets nothing and serves as the contrast.
    for (const auto& [item, slot] : {std::pair("armor_1", ItemSlot::Armor), std::pair("skin_marla", ItemSlot::Skin)}) {
        ann.Get("items/buy", {{"itemId", item}, {"amount", "1"}});
        ann.Get("items/slot", {{"itemId", item}, {"slot", std::to_string(static_cast<int>(slot))}});
    }
    Open(1);
    const FriendsProfilePage& profile = *Friends->Controls.Profile;
    // The viewer has one figure for whichever profile is open. Showing Bob after Ann therefore
    // also tests that her armour comes off again.
    CharacterEquipper& figure = *Root().CameraModel->Controls.Model;
    const auto worn = [&](const ApiPlayer& player) {
        Friends->ProfileShow(player.Id);
        EXPECT_TRUE(RunUntil([&] { return Shows(profile.GetNode()) && profile.friendId == player.Id; }));
        // Pieces are put on over several frames; reading the torso before the armour is done and
        // the weapon is there could catch a figure that is half dressed.
        EXPECT_TRUE(RunUntil([&] { return !figure.isArmorBusy && figure.Weapon; }));
        World.RunFrames();
        std::vector<std::string> names;
        for (const Node* piece : figure.GetNode().Get(CharacterEquipper::TorsoPath).Children()) {
            names.push_back(piece->Name);
        }
        Tap(profile.Controls.ReturnButton->GetNode());
        return names;
    };
    EXPECT_THAT(worn(ann), testing::ElementsAre("armor_cork_Torso"));
    // The profile was closed inside worn, but its data stays that of the player shown last, here
    // still Ann.
    EXPECT_EQ(profile.Data["inventory"]["skin"], "skin_marla");
    EXPECT_THAT(worn(bob), testing::IsEmpty());
    EXPECT_THAT(World.TakeErrors(), testing::IsEmpty());
}

/// Which clan actions the profile offers, from the player's own clan and the shown player's.
struct ClanCase {
    const char* What;
    // Whether the signed-in player owns the clan; otherwise the owner is the clan's other member.
    bool IsOwner;
    ClanPrivacyType Privacy;
    // The clan has two members in each case, so a limit of 2 makes it full and a limit of 10
    // leaves room.
    bool IsFull;
    bool ShownIsMember;
    bool IsInvited;
    // The buttons expected to show. No case has both, since an invitation is for outsiders and a
    // kick for members.
    bool Invite, Kick;
};

TEST_F(FriendsTest, TheProfilesClanActionsFollowTheRelationAndTheFigureTurns) {
    const ApiPlayer ann = Other("Ann");
    Open(1);
    AwaitRowOf<FriendsSearchItem>(*Friends->Controls.Search->Controls.Holder, ann.Id);
    Friends->ProfileShow(ann.Id);
    FriendsProfilePage& profile = *Friends->Controls.Profile;
    ASSERT_TRUE(RunUntil([&] { return Shows(profile.GetNode()); }));

    using enum ClanPrivacyType;
    const ClanCase cases[] = {
        {"a member, seen by the owner", true, Public, false, true, false, false, true},
        {"a member, seen by another member", false, Public, false, true, false, false, false},
        {"outside a public clan", false, Public, false, false, false, true, false},
        {"outside a private clan, seen by a member", false, Private, false, false, false, false, false},
        {"outside a private clan, seen by the owner", true, Private, false, false, false, true, false},
        {"outside a full clan", true, Public, true, false, false, false, false},
        {"invited already", true, Public, false, false, true, false, false},
    };
    // Each case writes its state straight into the local player and the profile's data and then
    // calls UpdateState, so the buttons are worked out with no reply from the host in between. For
    // example, "outside a full clan" has two ids against a limit of 2 and hides the invitation
    // even from the owner.
    for (const ClanCase& c : cases) {
        auto clan = std::make_shared<Clan>();
        clan->Id = "clan1";
        clan->PrivacyType = c.Privacy;
        clan->MaxPlayers = c.IsFull ? 2 : 10;
        clan->UserIds = {Me.Id, "someone"};
        clan->OwnerId = c.IsOwner ? Me.Id : "someone";
        Player().Clan = clan;
        // Cleared for each case, so that an invitation set up for one cannot hide the button in
        // another.
        Player().ClanRelations.clear();
        if (c.IsInvited) {
            Player().ClanRelations.push_back(
                {.UserId1 = ann.Id, .ClanId = "clan1", .Type = UserRelationType::ClanJoinInvite});
        }
        if (c.ShownIsMember) {
            profile.Data["clanId"] = "clan1";
        } else {
            // The key is removed, not set to an empty text, to stand for a player without a clan.
            profile.Data.erase("clanId");
        }
        profile.UpdateState();
        EXPECT_EQ(Shows(profile.Controls.InviteClanButton.GetNode()), c.Invite) << c.What;
        EXPECT_EQ(Shows(profile.Controls.KickClanButton.GetNode()), c.Kick) << c.What;
    }
    // With no clan of one's own there is nothing to invite into or kick from, so both buttons must
    // go.
    Player().Clan = nullptr;
    profile.UpdateState();
    EXPECT_FALSE(Shows(profile.Controls.InviteClanButton.GetNode()));
    EXPECT_FALSE(Shows(profile.Controls.KickClanButton.GetNode()));

    // Both turn buttons held turn the figure as the left one does: the other way from the right one alone.
    Node& figure = Root().CameraModel->Controls.Model->GetNode();
    // Sets the pressed flags directly, lets 0.2 seconds pass and releases both, so that no turn
    // runs on into the next call. The remainder folds the difference into -180 to 180: from 350 to
    // 10 degrees is -340, which comes out as 20.
    const auto turnFor = [&](bool left, bool right) {
        profile.Controls.ButtonRotLeft->IsButtonPressed = left;
        profile.Controls.ButtonRotRight->IsButtonPressed = right;
        const float before = figure.EulerAngles().y;
        World.RunFor(0.2);
        profile.Controls.ButtonRotLeft->IsButtonPressed = profile.Controls.ButtonRotRight->IsButtonPressed = false;
        return std::remainder(figure.EulerAngles().y - before, 360.0f);
    };
    // Each value is a difference from the angle at the start of its own call, so the three turns
    // can follow one another without resetting the figure.
    const float left = turnFor(true, false), both = turnFor(true, true), right = turnFor(false, true);
    EXPECT_GT(left, 0);
    EXPECT_FLOAT_EQ(both, left);
    EXPECT_FLOAT_EQ(right, -left);
    // The turn is a whole number of steps. std::remainder gives a value close to zero on either
    // side of a multiple, where fmod would give almost a full step just below one.
    EXPECT_NEAR(std::remainder(left, FriendsProfilePage::kTurnStep), 0, 1e-3);

    // Hidden, it lets the model viewer go.
    Tap(profile.Controls.ReturnButton->GetNode());
    EXPECT_FALSE(Root().CameraModel->GetNode().IsActive());
    EXPECT_FALSE(profile.Controls.RawImage->IsEnabled());
}

}  // namespace
}  // namespace tarnwick
