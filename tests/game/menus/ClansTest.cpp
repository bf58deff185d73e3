/*
 * Drives the clan screen with taps, typed text and key presses against a running host, then
 * compares what the widgets show with the client's own model and with what the host holds. Other
 * players act through ApiPlayer, behind the client's back, so a test first arranges the host's
 * state and then calls Open, which reloads the user before the screen is shown. After each action
 * the test waits for the screen to be idle before it looks at results. The plain tests in between
 * check static helpers for names, member order, invitations, icons and the countdown without any
 * host.
 */
#include <gmock/gmock.h>

#include "engine/widgets/TextLayout.h"
#include "game/backend/BattleRecords.h"
#include "game/core/Character.h"
#include "game/locale/Locale.h"
#include "game/menus/ClansScreen.h"
#include "game/menus/MenusTest.h"
#include "game/ui/ToastController.h"

namespace tarnwick {
namespace {

using testing::HasSubstr;

/// The clan screen over a real host, with the test's player and others who talk to the host directly.
class ClansTest : public MenusTest {
protected:
    // The start rule gives a new player 100 crystals, from which the expansion test pays.
    explicit ClansTest(glm::ivec2 screenSize = {1280, 720}) : MenusTest({"rules.start.crystals=100"}, screenSize) {
        SignIn();
        Clans = Manager->Screens.Clans.As<ClansScreen>();
    }
    // Runs before the destructor of MenusTest, so errors that refused or lost requests left in the
    // world are taken out before that fixture goes.
    ~ClansTest() override { World.TakeErrors(); }

    // The client's model of the signed-in player. Me.Load() asks the host instead, and several
    // tests compare the two to see that a change was mirrored.
    Character& Player() const { return *Root().Character; }

    // Each device string stands for a separate player, so a test must not reuse one for someone
    // else. Without a name no rename is sent.
    ApiPlayer Other(const std::string& device, const std::string& name = {}) {
        ApiPlayer player(Host.ApiUrl(), device);
        if (!name.empty()) player.Get("player/name", {{"name", name}});
        return player;
    }
    // Clans are public unless told otherwise; the save test relies on that when it switches one to
    // private.
    static std::string ClanJson(const std::string& name, ClanPrivacyType privacy = ClanPrivacyType::Public) {
        Clan clan;
        clan.Name = name;
        clan.Description = "motto of " + name;
        clan.PrivacyType = privacy;
        return ToJson(clan, false, true);
    }
    /// Creates the clan on the host and returns its id.
    static std::string Found(const ApiPlayer& owner, const std::string& name) {
        owner.Post("clan/create", ClanJson(name));
        // Reads the id back from the owner's record; value() throws if he has no clan after the
        // call, so a failed setup does not go on with an empty id.
        return owner.Load().ClanId.value();
    }
    // Goes through an invitation, which the guest accepts. The last relation in his list is taken
    // for the one just made; the guests in these tests have no other.
    static void Join(const ApiPlayer& owner, const ApiPlayer& guest) {
        owner.Get("clan/invite_join", {{"userId", guest.Id}});
        const auto invites = guest.Get("clan/user_get_invites");
        guest.Get("clan/accept_relation", {{"relationId", invites["relations"].back().get<std::string>()}});
    }

    // Needed whenever the host was changed through an ApiPlayer, because the client's model does
    // not learn of that by itself.
    void Reload() {
        const RoutineHandle reload = Root().StartRoutine(Root().LoadUser(true));
        ASSERT_TRUE(RunUntil([&] { return reload.IsDone(); }));
    }
    /// As the lobby opens it, once its first requests have been answered.
    void Open() {
        // The reload has to precede Show, since the page that opens and the menu entries depend on
        // the membership in the client's model.
        ASSERT_NO_FATAL_FAILURE(Reload());
        Clans->Show();
        // Gives the screen a chance to start its requests. Without it the wait below could find
        // IsBusy still false and end at once.
        World.RunFrames();
        ASSERT_TRUE(RunUntil([&] { return !Clans->IsBusy; }));
        World.RunFrames(2);
    }
    // Takes a plain function pointer, so the lambda passed in cannot capture anything; it finds
    // its page through the screen it is given.
    void Select(Node& (*choose)(ClansScreen&)) {
        Clans->SelectPage(choose);
        World.RunFrames();
        ASSERT_TRUE(RunUntil([&] { return !Clans->IsBusy; }));
    }
    /// Waits until the clan screen's routines have ended.
    [[nodiscard]] bool Settle(double seconds = 20) {
        World.RunFrames(2);
        return RunUntil([&] { return !Clans->IsBusy; }, seconds);
    }

    // Places used here: 0 is the search, 2 creates a clan, 3 edits it and 4 is the player's own
    // clan.
    ClansMenuButton& Entry(size_t place) const { return *Clans->Controls.MenuButtons[place]; }
    ClansEditPage& Edit() const { return *Clans->Controls.EditPage; }
    ClansMyPage& Mine() const { return *Clans->Controls.MyPage; }

    // Leaves out rows marked for destruction, which can still be among the holder's children. The
    // handles turn false once their row is gone, and the reload tests use that to tell a kept row
    // from a replaced one.
    template <class Row>
    static std::vector<Handle<Row>> RowsOf(const widgets::Rect& holder) {
        std::vector<Handle<Row>> rows;
        for (Node* row : holder.GetNode().Children()) {
            if (!row->IsBeingDestroyed()) rows.emplace_back(&row->Require<Row>());
        }
        return rows;
    }
    // Joins all message lines, one per row, so callers look for a part of the result and not for
    // the whole of it.
    std::string ShownErrors() const {
        std::string shown;
        for (Node* line : Root().MessageTextHolder->Children()) {
            shown += line->GetComponentInChildren<widgets::Text>()->GetText() + "\n";
        }
        return shown;
    }
    bool ToastShows(const std::string& text) const {
        // The text alone would not do: a hidden toast can still hold the words of an earlier one.
        const ToastController& toast = *Root().ToastController;
        return toast.GetNode().IsActive() && toast.Text->GetText() == text;
    }
    /// What a text draws, letter by letter: a tag or a slot that it read as markup would be missing.
    static std::u32string Drawn(const widgets::Text& text) {
        std::u32string drawn;
        for (const auto& letter : text.Block().Letters) drawn += letter.Code;
        return drawn;
    }
    // Replaces the whole content of the field, it does not append. Waiting out the typing pause is
    // left to the caller.
    void Type(widgets::InputField& field, const std::string& text) {
        field.SetText(text);
        World.RunFrames();
    }
    // Which side confirms depends on the popup: in these tests the right button confirms creating
    // and expanding, the left one kicking and leaving.
    void AnswerPopup(bool right) {
        ASSERT_TRUE(RunUntil([&] { return PopupIsOpen(); }, kLongestAppearance));
        Tap((right ? Popup->Controls.BtnRight : Popup->Controls.BtnLeft).GetNode());
    }
    // The key is released too, so that a second press in the same test counts as a new one.
    void PressBack() {
        World.Drive("key Escape down");
        World.Drive("key Escape up");
        World.RunFrames(2);
    }

    Handle<ClansScreen> Clans;
};

// Without a clan the search page opens, creating is offered, editing is hidden, and the own clan's
// entry is visible but cannot be chosen.
TEST_F(ClansTest, OpeningPicksThePageAndTheMenuFollowsTheMembership) {
    ASSERT_TRUE(Clans);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(Clans->Controls.SearchPage->GetNode().IsActive());
    EXPECT_FALSE(Clans->Controls.MyPage->GetNode().IsActive());
    EXPECT_TRUE(Entry(0).Controls.Toggle->IsOn());
    EXPECT_TRUE(Entry(2).GetNode().IsActive());
    EXPECT_FALSE(Entry(3).GetNode().IsActive());
    EXPECT_FALSE(Entry(4).Controls.Toggle->IsInteractable());
    EXPECT_FALSE(Clans->IsBusy);

    // A member who does not own the clan sees neither create nor edit, and lands on his clan.
    const ApiPlayer owner = Other("owner", "Owner");
    Found(owner, "Members Only");
    Join(owner, Me);
    // The screen is closed and opened again because the invitation was accepted behind the
    // client's back; the reload in Open brings the new membership.
    Clans->Close();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(Clans->Controls.MyPage->GetNode().IsActive());
    EXPECT_TRUE(Entry(4).Controls.Toggle->IsOn());
    EXPECT_FALSE(Entry(2).GetNode().IsActive());
    EXPECT_FALSE(Entry(3).GetNode().IsActive());
    EXPECT_TRUE(Entry(4).Controls.Toggle->IsInteractable());
    EXPECT_FALSE(Clans->IsBusy);
}

TEST(ClanNames, AreCheckedHereForLengthBeforeTheHostIsAsked) {
    struct Case {
        std::string Name;
        std::optional<std::string> Message;
    };
    // Length is counted in characters, not bytes: the two Chinese characters take six bytes and
    // are still too short for the minimum of three, while three Cyrillic letters pass. No message
    // means that nothing is wrong here and the host may be asked.
    const Case cases[] = {
        {"", Locale::name_is_empty() + "\n"},
        {"a", Locale::name_must_be_at_lease_0_characters_long(3)},
        {"龙队", Locale::name_must_be_at_lease_0_characters_long(3)},
        {"abc", std::nullopt},
        {"Ёжи", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ClansEditPage::LocalNameMessage(c.Name), c.Message) << c.Name;
}

// Checks both conditions of the create button, a name that passed the check and enough coins, one
// after the other.
TEST_F(ClansTest, TheNameIsCheckedOnceTypingHasPausedAndTheCreateButtonNeedsFiftyCoins) {
    Found(Other("taker"), "Taken Name");
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Select([](ClansScreen& s) -> Node& { return s.Controls.EditPage->GetNode(); }));
    EXPECT_EQ(Edit().validationText, Locale::name_is_empty() + "\n");
    EXPECT_FALSE(Edit().Controls.BtnCreate->IsInteractable());

    // Typing postpones the check: half a second after the last change the old message stands.
    Type(*Edit().Controls.NameField, "Taken Nam");
    World.RunFor(0.5);
    Type(*Edit().Controls.NameField, "Taken Name");
    World.RunFor(0.5);
    // One second has passed since the first change but half a second since the last, so the second
    // edit must have restarted the pause.
    EXPECT_EQ(Edit().validationText, Locale::name_is_empty() + "\n");
    // Now 1.2 seconds have gone by since the last change, which is past the pause, and the host is
    // asked.
    World.RunFor(0.7);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Edit().validationText, Locale::name_is_already_taken() + "\n");
    World.RunFrames(2);
    EXPECT_EQ(Edit().Controls.ErrorText->GetText(), Edit().validationText);

    // From here on 1.2 seconds are waited after typing, so that the check has certainly begun
    // before Settle looks for its end.
    Type(*Edit().Controls.NameField, "Free Name");
    World.RunFor(1.2);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Edit().validationText, "");
    World.RunFrames(2);
    EXPECT_TRUE(Edit().Controls.BtnCreate->IsInteractable());
    // Lowered in the client's model alone, one coin below the price: the button has to react to
    // that without a new name check.
    Player().Money = ClansScreen::ClanCreateCost - 1;
    World.RunFrames(2);
    EXPECT_FALSE(Edit().Controls.BtnCreate->IsInteractable());
}

TEST_F(ClansTest, ANameThatTheHostWouldRefuseSaysWhatIsWrongWithItAndNeverThatItIsTaken) {
    UseEnglishTexts();
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Select([](ClansScreen& s) -> Node& { return s.Controls.EditPage->GetNode(); }));
    struct Case {
        std::string Name;
        std::string Message;
    };
    // The hex escape in the control character case ends at the w; a letter from a to f or a digit
    // in its place would be read as part of the escape. The last name has 21 characters, one over
    // the limit of 20.
    const Case cases[] = {
        // The host trims a name before it counts it.
        {"   ", Locale::name_is_empty() + "\n"},
        {"  ab  ", Locale::name_must_be_at_lease_0_characters_long(3)},
        {"\tab\n", Locale::name_must_be_at_lease_0_characters_long(3)},
        // Characters that cannot be shown: a control character, and a space of no width.
        {"Tarn\x01wick", Locale::name_has_characters_that_cannot_be_used() + "\n"},
        {"Tarn\u200Bwick", Locale::name_has_characters_that_cannot_be_used() + "\n"},
        {std::string(21, 'x'), Locale::name_can_have_at_most_0_characters(20) + "\n"},
    };
    // All cases go through the same field one after another, so each expected message must also
    // replace the one left by the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Type(*Edit().Controls.NameField, c.Name);
        World.RunFor(1.2);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Edit().validationText, c.Message);
        EXPECT_FALSE(Edit().Controls.BtnCreate->IsInteractable());
    }
    // The same name within spaces is free, and the host takes it trimmed.
    Type(*Edit().Controls.NameField, "  Tarnwick  ");
    World.RunFor(1.2);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Edit().validationText, "");
}

TEST_F(ClansTest, ARefusedCreateShowsTheHostsTextAndNoToastAndAGoodOneOpensTheClan) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Select([](ClansScreen& s) -> Node& { return s.Controls.EditPage->GetNode(); }));
    Type(*Edit().Controls.NameField, "Quick Hands");
    World.RunFor(1.2);
    ASSERT_TRUE(Settle());
    // The name has to be free at this point. It is taken after the check has passed, so the
    // refusal below comes from the create request and not from the check.
    ASSERT_EQ(Edit().validationText, "");
    // Someone else is quicker.
    Found(Other("quicker"), "Quick Hands");

    Tap(Edit().Controls.BtnCreate.GetNode());
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(true));
    ASSERT_TRUE(Settle());
    World.RunFrames(2);
    // The refusal leaves the player where he was: no clan, the form still open and his text kept,
    // so that he can change it and try again.
    EXPECT_THAT(ShownErrors(), HasSubstr("The name is already taken"));
    EXPECT_FALSE(ToastShows(Locale::clan_created()));
    EXPECT_FALSE(Player().Clan);
    EXPECT_TRUE(Edit().GetNode().IsActive());
    EXPECT_EQ(Edit().Controls.NameField->GetText(), "Quick Hands");

    Type(*Edit().Controls.NameField, "Quicker Hands");
    // Tapped without first waiting out the typing pause.
    Tap(Edit().Controls.BtnCreate.GetNode());
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(true));
    // Waits for the clan as well as for idleness, since an idle screen alone would not tell a
    // finished create from one that has not begun.
    ASSERT_TRUE(RunUntil([&] { return Player().Clan != nullptr && !Clans->IsBusy; }));
    EXPECT_EQ(Player().Clan->Name, "Quicker Hands");
    EXPECT_TRUE(ToastShows(Locale::clan_created()));
    EXPECT_TRUE(Mine().GetNode().IsActive());
    EXPECT_FALSE(Entry(2).GetNode().IsActive());
    EXPECT_TRUE(Entry(3).GetNode().IsActive());
    // The price was taken on both sides: the coins shown by the client equal those the host has on
    // record.
    EXPECT_EQ(Me.Load().Money1, Player().Money);
}

TEST_F(ClansTest, ARefusedSaveKeepsTheTrueClanAndAGoodOneIsShownAtOnce) {
    Found(Other("rival"), "Rivals");
    Found(Me, "Originals");
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Select([](ClansScreen& s) -> Node& { return s.Controls.EditPage->GetNode(); }));
    EXPECT_EQ(Edit().Controls.NameField->GetText(), "Originals");
    World.RunFrames(2);
    // Nothing differs from the stored clan yet, so there is nothing to save; the edit below is
    // what enables the button.
    EXPECT_FALSE(Edit().Controls.BtnSave->IsInteractable());

    Type(*Edit().Controls.NameField, "Rivals");
    World.RunFrames(2);
    ASSERT_TRUE(Edit().Controls.BtnSave->IsInteractable());
    Tap(Edit().Controls.BtnSave.GetNode());
    ASSERT_TRUE(Settle());
    World.RunFrames(2);
    EXPECT_THAT(ShownErrors(), HasSubstr("The name is already taken"));
    EXPECT_FALSE(ToastShows(Locale::clan_updated()));
    // Unlike a refused create, a refused save puts the form back to the true name, and the
    // client's model never keeps the refused one.
    EXPECT_EQ(Player().Clan->Name, "Originals");
    EXPECT_EQ(Edit().Controls.NameField->GetText(), "Originals");

    Type(*Edit().Controls.NameField, "Renamed");
    // Set directly instead of by tapping the arrows, which have a test of their own.
    Edit().clanIconIdx = 4;
    // This button closes the clan to the public, not the page: the clan was created public and is
    // expected to be private after the save.
    Tap(Edit().Controls.CloseBtn.GetNode());
    Tap(Edit().Controls.BtnSave.GetNode());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(ToastShows(Locale::clan_updated()));
    EXPECT_EQ(Player().Clan->Name, "Renamed");
    EXPECT_EQ(Player().Clan->IconIndex, 4);
    EXPECT_EQ(Player().Clan->PrivacyType, ClanPrivacyType::Private);
    // Asks the host as well, because the client's model alone could show a change that was never
    // stored.
    const auto onHost = FromJsonTree<Clan>(Me.Get("clan/get_detail", {{"clanId", Player().Clan->Id}}));
    EXPECT_EQ(onHost.Name, "Renamed");
    EXPECT_EQ(onHost.PrivacyType, ClanPrivacyType::Private);
}

TEST_F(ClansTest, TheFormClampsAnIconFromOutsideTheListAndItsArrowsStopAtTheEnds) {
    Found(Me, "Icons");
    ASSERT_NO_FATAL_FAILURE(Open());
    // Changed after Open and before the edit page is chosen: the reload in Open could replace the
    // value, and the form takes its icon over when it is opened.
    Player().Clan->IconIndex = 40;
    ASSERT_NO_FATAL_FAILURE(Select([](ClansScreen& s) -> Node& { return s.Controls.EditPage->GetNode(); }));
    // With the twelve icons of the test content this is 11, so 40 is clamped to 11.
    const int last = static_cast<int>(Root().ClanIcons.size()) - 1;
    EXPECT_EQ(Edit().clanIconIdx, last);
    World.RunFrames(2);
    EXPECT_FALSE(Edit().Controls.NextBtn->GetNode().IsActive());
    EXPECT_EQ(Edit().Controls.ClanIcon->GetSprite(), Root().ClanIcons.back());
    // Exactly as many taps as there are steps, from 11 down to 0. The arrow is hidden at 0, so one
    // more would have nothing to hit.
    for (int i = 0; i < last; ++i) Tap(Edit().Controls.PrevBtn.GetNode());
    World.RunFrames(2);
    EXPECT_EQ(Edit().clanIconIdx, 0);
    EXPECT_FALSE(Edit().Controls.PrevBtn->GetNode().IsActive());
    EXPECT_TRUE(Edit().Controls.NextBtn->GetNode().IsActive());
}

/// The owner's clan of three, with two players who ask to join.
class OwnClanTest : public ClansTest {
protected:
    /// Tall enough that the join requests below the members need no scrolling.
    OwnClanTest() : ClansTest({1280, 1700}) {
        // All of this happens on the host before the screen is opened, so the first reload already
        // finds three members and two requests.
        ClanId = Found(Me, "Home Team");
        // The reference from emplace_back is used within the same expression, before another
        // element can make the vector grow and move its contents.
        for (const char* device : {"member a", "member b"}) Join(Me, Members.emplace_back(Other(device, device)));
        for (const char* device : {"asker a", "asker b"}) {
            Askers.emplace_back(Other(device, device)).Get("clan/request_join", {{"clanId", ClanId}});
        }
    }

    // Open waits for the screen but not for the own page's lists, so those are awaited here. It
    // expects both requests to be unanswered and would time out after one of them had been dealt
    // with.
    void OpenMine() {
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_TRUE(Mine().GetNode().IsActive());
        ASSERT_TRUE(RunUntil([&] { return RequestRows().size() == 2 && !Mine().playerItems.empty(); }));
        World.RunFrames(2);
    }
    std::vector<Handle<ClansInviteItem>> RequestRows() const {
        return RowsOf<ClansInviteItem>(*Mine().Controls.JoinRequestsHolder);
    }
    // Asks the host on each call and therefore cannot be used once the host has been stopped.
    size_t MembersOnHost() const { return Me.Get("clan/get_detail", {{"clanId", ClanId}})["Users"].size(); }

    std::string ClanId;
    std::vector<ApiPlayer> Members, Askers;
};

TEST_F(OwnClanTest, TheOwnersPageListsMembersByMedalsWithEmptyPlacesAndTheRequests) {
    ASSERT_NO_FATAL_FAILURE(OpenMine());
    const auto& rows = Mine().playerItems;
    // The page has a fixed number of rows, and places without a member show a dash. A test can
    // therefore not take the number of rows for the number of members.
    ASSERT_EQ(rows.size(), static_cast<size_t>(ClansMyPage::kPremadeRows));
    EXPECT_EQ(rows[0]->id, Me.Id);
    EXPECT_EQ(rows[0]->Controls.NameText->GetColor(), *Color::Parse(ClansPlayerItem::kOwnerColor));
    // The owner leads the list and cannot kick himself. The two members after him can be kicked,
    // and the rows from index 3 on have nobody to kick.
    EXPECT_FALSE(rows[0]->Controls.KickButton->GetNode().IsActive());
    for (size_t i = 1; i < 3; ++i) EXPECT_TRUE(rows[i]->Controls.KickButton->GetNode().IsActive()) << i;
    for (size_t i = 3; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->Controls.NameText->GetText(), ClansMyPage::kEmptyPlace) << i;
        EXPECT_FALSE(rows[i]->Controls.KickButton->GetNode().IsActive()) << i;
    }
    EXPECT_EQ(Mine().Controls.BadgePlayers->Controls.CountText->GetText(), "3/10");
    // The medals needed for the first chest, as the clan has none yet.
    EXPECT_EQ(Mine().Controls.ProgressRightText->GetText(), "100");
    EXPECT_TRUE(Mine().Controls.ExpandBtn->GetNode().IsActive());
    EXPECT_TRUE(Mine().Controls.BuyMedalsRight->GetNode().IsActive());
    // The owner is not offered to leave his clan.
    EXPECT_FALSE(Mine().Controls.LeaveButton->GetNode().IsActive());
    EXPECT_TRUE(Mine().Controls.JoinLabel->GetNode().IsActive());
}

TEST(ClanMembers, TheOwnerLeadsThenMedalsDecideAndWhatIsUnsoundIsLeftOut) {
    using Members = std::vector<ClanMember>;
    const auto ids = [](const Members& members) {
        std::vector<std::string> ids;
        for (const ClanMember& member : members) ids.push_back(member.Id);
        return ids;
    };
    // The owner stands second and again at the end, and two members tie at 5 medals, so one reply
    // covers moving the owner up, dropping a duplicate and keeping ties stable.
    const Members reply = {{.Id = "a", .Medals = 5},
                           {.Id = "o", .Medals = 1},
                           {.Id = "b", .Medals = 9},
                           {.Id = "c", .Medals = 5},
                           {.Id = "o", .Medals = 1}};
    using Ids = std::vector<std::string>;
    // After the owner comes b with 9, then a and c with 5 each in the order of the reply.
    EXPECT_EQ(ids(OrderMembers(reply, "o", true)), (Ids{"o", "b", "a", "c"}));
    // Without sorting by medals the owner still leads, and the rest keep the order of the reply.
    EXPECT_EQ(ids(OrderMembers(reply, "o", false)), (Ids{"o", "a", "b", "c"}));
    // Without its owner the list is the members alone.
    EXPECT_EQ(ids(OrderMembers(reply, "gone", true)), (Ids{"b", "a", "c", "o"}));
}

TEST(ClanInvitations, ArePairedByPlaceAndWhatHasNoPartnerIsLeftOut) {
    const auto reply = nlohmann::json::parse(R"({"relations": ["r1", "r2", "r3"],
        "clans": [{"Id": "c1", "Name": "One"}, {"Id": "c2", "Name": "Two"}]})");
    const auto pairs = ClansInvitesPage::Invitations(reply);
    // Three relations meet two clans, so r3 has no partner and is left out.
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].first, "r2");
    EXPECT_EQ(pairs[1].second.Name, "Two");
    // Relations that are not a list, and missing clans, give an empty result and no exception.
    EXPECT_TRUE(ClansInvitesPage::Invitations(nlohmann::json::parse(R"({"relations": "r1"})")).empty());
    // The number 1 is no relation id, so its pair is dropped and one of the two remains.
    EXPECT_EQ(ClansInvitesPage::Invitations(nlohmann::json::parse(R"({"relations": [1, "r2"],
        "clans": [{"Id": "c1"}, {"Id": "c2"}]})"))
                  .size(),
              1u);
}

TEST_F(OwnClanTest, WithoutAReplyAcceptDeclineAndKickChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenMine());
    const auto rows = RequestRows();
    // A copy, so that the comparison at the end is with the state before the taps and not with the
    // model itself.
    const std::vector<std::string> members = Player().Clan->UserIds;
    // Stopped after the page has loaded. From here on the test can compare with what the client
    // holds but can no longer ask the host.
    Host.Stop();

    Tap(rows[0]->Controls.AcceptButton.GetNode());
    // Given 60 seconds instead of the usual 20, because the attempt to reach the stopped host has
    // to come to its end first.
    ASSERT_TRUE(Settle(60));
    Tap(rows[1]->Controls.DeclineButton.GetNode());
    ASSERT_TRUE(Settle(60));
    Tap(Mine().playerItems[1]->Controls.KickButton.GetNode());
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(false));
    ASSERT_TRUE(Settle(60));
    World.RunFrames(2);
    EXPECT_EQ(RequestRows().size(), 2u);
    EXPECT_EQ(Player().Clan->UserIds, members);
    EXPECT_FALSE(Clans->IsBusy);
}

// The kick's callback fetches the clan again after any answer, so a lost one still shows what the host holds.
TEST_F(OwnClanTest, AKickWithoutAReplyShowsTheClanAsTheHostHoldsIt) {
    ASSERT_NO_FATAL_FAILURE(OpenMine());
    // Joins after the page was loaded, so the client does not know of him. His name turning up in
    // the list is the proof that the clan was fetched again.
    Join(Me, Other("late member", "late member"));
    const std::string member = Mine().playerItems[1]->id;
    // Placed directly before the kick, so that the reply which gets lost belongs to it and not to
    // the setup above.
    LoseNextReply();
    Tap(Mine().playerItems[1]->Controls.KickButton.GetNode());
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(false));
    ASSERT_TRUE(RunUntil([&] { return ConnectionLostShows(); }, 30));
    ASSERT_TRUE(Settle());
    // Index 3 is the first place after the owner and his two members, and it showed a dash until
    // now.
    EXPECT_TRUE(RunUntil([&] { return Mine().playerItems[3]->Controls.NameText->GetText() == "late member"; }));
    // The three and the late member: the kick took no effect on the host, and so the chosen member
    // must still be listed by the client too.
    EXPECT_EQ(MembersOnHost(), 4u);
    EXPECT_THAT(Player().Clan->UserIds, testing::Contains(member));
}

TEST_F(OwnClanTest, AcceptDeclineAndKickWithTheHost) {
    ASSERT_NO_FATAL_FAILURE(OpenMine());
    // Read before the accept, so that the wait below can tell a finished reload from one that has
    // not started.
    const int loads = Mine().RequestsLoads();
    Tap(RequestRows()[0]->Controls.AcceptButton.GetNode());
    ASSERT_TRUE(Settle());
    // The page reloads its requests after the accept; the decline waits for that and for the row to have seen that
    // the screen is free.
    ASSERT_TRUE(RunUntil([&] {
        return Mine().RequestsLoads() > loads && !Mine().IsLoadingRequests() && RequestRows().size() == 1 &&
               !Clans->IsBusy && RequestRows()[0]->Controls.DeclineButton->IsInteractable();
    }));
    Tap(RequestRows()[0]->Controls.DeclineButton.GetNode());
    ASSERT_TRUE(RunUntil([&] { return RequestRows().empty() && !Clans->IsBusy; }));
    // Three members and the accepted one; the declined player added nobody.
    EXPECT_EQ(MembersOnHost(), 4u);

    // The back key on the kick's confirmation keeps the member.
    Tap(Mine().playerItems[1]->Controls.KickButton.GetNode());
    ASSERT_TRUE(RunUntil([&] { return PopupIsOpen(); }, kLongestAppearance));
    // The back key has to count as a refusal, although the button that confirms a kick is the left
    // one.
    PressBack();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(MembersOnHost(), 4u);
    // Taken before the kick, because afterwards the rows move up and index 1 belongs to someone
    // else.
    const std::string kicked = Mine().playerItems[1]->id;
    Tap(Mine().playerItems[1]->Controls.KickButton.GetNode());
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(false));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(MembersOnHost(), 3u);
    // Four members filled the places 0 to 3; with one gone the last of these shows a dash again.
    // The loop then makes sure that it was the right one who left.
    ASSERT_TRUE(RunUntil([&] { return Mine().playerItems[3]->Controls.NameText->GetText() == "-"; }));
    for (const auto& row : Mine().playerItems) EXPECT_NE(row->id, kicked);
}

// A decline tapped while the page reloads its requests after an accept must not be drawn again by that reload,
// whichever of the two the host answers first.
TEST_F(OwnClanTest, ADeclineDuringTheReloadAfterAnAcceptStaysDeclined) {
    ASSERT_NO_FATAL_FAILURE(OpenMine());
    // Taken before the accept. The handle shows later whether the row survived the reload.
    const auto stale = RequestRows().at(1);
    Tap(RequestRows()[0]->Controls.AcceptButton.GetNode());
    // Waits for the screen only and on purpose not for the requests, since the decline has to fall
    // into their reload.
    ASSERT_TRUE(RunUntil([&] { return !Clans->IsBusy; }));
    World.RunFrames();
    // Usually the same row is still there and is tapped. If it has been replaced, the remaining
    // request is now the first row, and at() throws should there be none.
    if (stale) {
        Tap(stale->Controls.DeclineButton.GetNode());
    } else {
        Tap(RequestRows().at(0)->Controls.DeclineButton.GetNode());
    }
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Me.Get("clan/get_requests").empty());
    // The reload must have ended before the rows are counted: a late answer that still listed the
    // declined player would draw him again.
    ASSERT_TRUE(RunUntil([&] { return !Mine().IsLoadingRequests(); }));
    World.RunFrames(2);
    EXPECT_TRUE(RequestRows().empty());
    EXPECT_EQ(MembersOnHost(), 4u);
}

// A reload of the requests keeps the rows of those still listed, so a finger already down on one still declines.
TEST_F(OwnClanTest, ATapThatStraddlesAReloadOfTheRequestsStillDeclines) {
    ASSERT_NO_FATAL_FAILURE(OpenMine());
    const Handle<ClansInviteItem> first = RequestRows().at(0);
    // Press and release are fed separately instead of using Tap, so that the whole reload fits in
    // between.
    Hover(first->Controls.DeclineButton.GetNode());
    auto& input = World.Get<input::Input>();
    input.Feed(input::ButtonEvent{input::MouseButton::Left, true});
    World.RunFrames();
    // Starts a reload of the requests while the button is held down.
    Mine().UpdateState();
    ASSERT_TRUE(RunUntil([&] { return !Mine().IsLoadingRequests(); }));
    // The handle would be false if the reload had built a new row, and the release would then have
    // no press to complete.
    EXPECT_TRUE(first);
    input.Feed(input::ButtonEvent{input::MouseButton::Left, false});
    ASSERT_TRUE(Settle());
    // One of the two requests was declined, and the host and the page agree on the one that is
    // left.
    EXPECT_EQ(Me.Get("clan/get_requests").size(), 1u);
    EXPECT_EQ(RequestRows().size(), 1u);
}

TEST_F(OwnClanTest, AnAcceptIntoAFullClanShowsItsPopupAndKeepsTheRow) {
    // Seven more with the three present make ten, which is the size of a new clan. The two
    // requests were made earlier and are still open.
    for (int i = 0; i < 7; ++i) Join(Me, Other(fmt::format("filler {}", i)));
    ASSERT_NO_FATAL_FAILURE(OpenMine());
    Tap(RequestRows()[0]->Controls.AcceptButton.GetNode());
    // Waits for the popup and not for idleness, because the popup has to be answered before Settle
    // can follow.
    ASSERT_TRUE(RunUntil([&] { return PopupIsOpen(); }));
    EXPECT_EQ(PopupText(), Locale::clan_is_full());
    Tap(Popup->Controls.BtnBack.GetNode());
    ASSERT_TRUE(Settle());
    // The refused request is not lost: its row stays, and the owner can accept it once there is
    // room.
    EXPECT_EQ(RequestRows().size(), 2u);
    EXPECT_EQ(MembersOnHost(), 10u);
}

TEST_F(OwnClanTest, AnExpansionIsMirroredBeforeAnyReload) {
    ASSERT_NO_FATAL_FAILURE(OpenMine());
    // Copied as numbers, since the expansion changes the same model that they are read from.
    const int crystals = Player().Crystalls, places = Player().Clan->MaxPlayers;
    Tap(Mine().Controls.ExpandBtn.GetNode());
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(true));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Player().Crystalls, crystals - ClansScreen::ClanExpandCost);
    EXPECT_EQ(Player().Clan->MaxPlayers, places + ClansScreen::kPlacesPerExpansion);
    EXPECT_TRUE(ToastShows(Locale::clan_expanded()));
    EXPECT_EQ(Me.Load().Money2, Player().Crystalls);
    // The badge follows from the model: 10 places and 5 more give 15, with the three members
    // unchanged.
    ASSERT_TRUE(RunUntil([&] { return Mine().Controls.BadgePlayers->Controls.CountText->GetText() == "3/15"; }));
}

TEST_F(ClansTest, AMembersRoundsMoveTheClansProgressAndTopAndItsChestsReachTheMembersAsAPopup) {
    const ApiPlayer mate = Other("mate", "Mate");
    const ApiPlayer rival = Other("rival", "Rival");
    Found(Me, "Medal Hunters");
    Join(Me, mate);
    // Won rounds until the clan has filled a chest; the page shows what the host counted.
    Clan onHost;
    // Ends with the first chest, and after ten rounds at the latest, so that a host that counts no
    // medals makes the test fail and not hang.
    for (int round = 0; round < 10 && onHost.ChestsInSeason == 0; ++round) {
        // The mate and the rival ask for the same mode, and the room id given to the mate is used
        // to start and finish the round. His side gets the victory point, so the medals go to the
        // clan of the test's player.
        const std::string roomId = mate.Get("battle/room_get", {{"mode", "Team"}})["roomId"];
        rival.Get("battle/room_get", {{"mode", "Team"}});
        mate.Get("battle/start", {{"roomId", roomId}});
        mate.Post("battle/finish",
                  ToJson(BattleFinishModel{
                      roomId, {.Users = {{mate.Id, 5000, {}}}, .VictoryPoints = 1}, {.Users = {{rival.Id}}}}));
        onHost = FromJsonTree<Clan>(Me.Get("clan/get_detail", {{"clanId", Me.Load().ClanId.value()}}));
    }
    // Without a chest and medals the comparisons below would hold for an untouched clan as well.
    ASSERT_GT(onHost.ChestsInSeason, 0);
    ASSERT_GT(onHost.TotalMedals, 0);
    const std::string total = std::to_string(onHost.TotalMedals);
    // Opened after the rounds, so the page shows what the host counted and not something added up
    // by the client.
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(RunUntil([&] { return Mine().Controls.BadgeMedals->Controls.CountText->GetText() == total; }));
    EXPECT_EQ(Mine().Controls.BadgeChests->Controls.CountText->GetText(), std::to_string(onHost.ChestsInSeason));
    // The goal depends on the chests already earned, so it is computed from the host's count and
    // not written as a number.
    EXPECT_EQ(Mine().Controls.ProgressRightText->GetText(),
              std::to_string(Clan::MedalsForNextChest(onHost.ChestsInSeason)));
    EXPECT_EQ(Mine().Controls.ProgressBadgeText->GetText(), std::to_string(onHost.Medals));
    EXPECT_FLOAT_EQ(Mine().Controls.Progress->Value(), static_cast<float>(onHost.Medals));
    const auto& members = Mine().playerItems;
    EXPECT_EQ(members[1]->id, mate.Id);
    // The mate alone has fought, so his medals are those of the whole clan, and they put him right
    // behind the owner.
    EXPECT_EQ(members[1]->Controls.RightText->GetText(), total);

    ASSERT_NO_FATAL_FAILURE(Select([](ClansScreen& s) -> Node& { return s.Controls.TopPage->GetNode(); }));
    const auto& top = *Clans->Controls.TopPage->Controls.Holder;
    ASSERT_TRUE(RunUntil([&] { return RowsOf<ClansScreenItem>(top).size() == 1; }));
    const auto rows = RowsOf<ClansScreenItem>(top);
    // The sole clan on this host holds the first place, and its medals are the same total as on
    // its own page.
    EXPECT_EQ(rows[0]->Controls.LevelText->GetText(), "1");
    EXPECT_EQ(rows[0]->Controls.RightText->GetText(), total);

    // The chests reach the owner too, as the lobby's popup.
    const auto notifications = Me.Load().Notifications;
    const auto chest = std::ranges::find(notifications, UserNotificationType::ChestReward, &UserNotification::Type);
    // Checked before chest is used, because find returns end() when there is no such notification.
    ASSERT_NE(chest, notifications.end());
    ASSERT_EQ(chest->ValuesInt.size(), 2u);
    Clans->Close();
    // These settings keep the privacy notice and the tutorial from standing in the way, and the
    // forced load makes the lobby fetch the notifications anew.
    Root().SaveData.PrivacyShown = true;
    Root().Settings.ShowTutorialOnStartUp = false;
    Root().ForceNextUserLoad = true;
    Lobby->Show();
    ASSERT_TRUE(RunUntil([&] { return PopupIsOpen() && Popup->Controls.ChestReward->GetNode().IsActive(); }));
    World.RunFrames(2);
    EXPECT_THAT(Popup->Controls.ChestRewardCoinText->GetText(), HasSubstr(std::to_string(chest->ValuesInt[0])));
}

TEST_F(ClansTest, LeavingAsksFirstAndThenTheMenuIsThatOfAPlayerWithoutAClan) {
    const ApiPlayer owner = Other("owner", "Owner");
    const std::string clanId = Found(owner, "Left Behind");
    Join(owner, Me);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Mine().GetNode().IsActive());
    // The button appears once the page knows that the player is a member and not the owner, which
    // may be after the screen is idle.
    ASSERT_TRUE(RunUntil([&] { return Mine().Controls.LeaveButton->GetNode().IsActive(); }));

    Tap(Mine().Controls.LeaveButton.GetNode());
    ASSERT_TRUE(RunUntil([&] { return PopupIsOpen(); }, kLongestAppearance));
    // Backing out must leave the membership untouched on both sides, so the client and the host
    // are both asked.
    PressBack();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Player().Clan);
    EXPECT_EQ(Me.Load().ClanId, clanId);

    Tap(Mine().Controls.LeaveButton.GetNode());
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(false));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Player().Clan);
    EXPECT_FALSE(Me.Load().ClanId);
    // The menu follows some frames later: creating is offered again and the entry of the own clan
    // can no longer be chosen.
    ASSERT_TRUE(RunUntil([&] { return Entry(2).GetNode().IsActive() && !Entry(4).Controls.Toggle->IsInteractable(); }));
    EXPECT_TRUE(Clans->Controls.SearchPage->GetNode().IsActive());
}

TEST_F(ClansTest, ListsAndTheProfileShowWhatPlayersWroteLiterallyAndAJoinRequestFromTheProfile) {
    // A tag, a slot, quotation marks and a Cyrillic letter in one name: it has to survive the way
    // through JSON and the text layout unchanged.
    const std::string name = "<color=red>{0}\"Я\"";
    const ApiPlayer owner = Other("owner", "<b>Boss</b> {1}");
    Found(owner, name);
    ASSERT_NO_FATAL_FAILURE(Open());
    const auto& holder = *Clans->Controls.SearchPage->Controls.Holder;
    ASSERT_TRUE(RunUntil([&] { return RowsOf<ClansScreenItem>(holder).size() == 1; }));
    const auto rows = RowsOf<ClansScreenItem>(holder);
    World.RunFrames(2);
    EXPECT_EQ(Drawn(*rows[0]->Controls.TopMiddleText), DecodeUtf8(name));
    EXPECT_TRUE(rows[0]->Controls.GreenBtn->GetNode().IsActive());

    Tap(rows[0]->Controls.BottomMiddleText.GetNode());
    ASSERT_TRUE(RunUntil([&] { return Clans->Controls.Profile->GetNode().IsActive(); }));
    World.RunFrames(2);
    ClansProfilePage& profile = *Clans->Controls.Profile;
    // The profile takes the place of the page area, which is why the return further down must
    // bring that area back.
    EXPECT_FALSE(Clans->Controls.PageArea->IsActive());
    EXPECT_EQ(Drawn(*Clans->Controls.PageTitle), DecodeUtf8(name));
    EXPECT_EQ(Drawn(*profile.Controls.MasterText), DecodeUtf8("<b>Boss</b> {1}"));
    EXPECT_EQ(Clans->Controls.Title->GetText(), Locale::clan_information());
    ASSERT_TRUE(profile.Controls.RequestButton->GetNode().IsActive());

    Tap(profile.Controls.RequestButton.GetNode());
    ASSERT_TRUE(Settle());
    World.RunFrames(2);
    // The profile shows the sent request at once, and the host is asked through the owner that it
    // has really arrived.
    EXPECT_FALSE(profile.Controls.RequestButton->GetNode().IsActive());
    EXPECT_EQ(profile.Controls.RequestText->GetText(), Locale::request_sent());
    EXPECT_EQ(owner.Get("clan/get_requests").size(), 1u);

    Tap(profile.Controls.ReturnButton.GetNode());
    World.RunFrames(2);
    EXPECT_EQ(Clans->Controls.Title->GetText(), Locale::clans());
    EXPECT_TRUE(Clans->Controls.PageArea->IsActive());
    // The search, made again, knows of the request too.
    ASSERT_TRUE(RunUntil([&] { return RowsOf<ClansScreenItem>(holder).size() == 1 && !Clans->IsBusy; }));
    World.RunFrames(2);
    // The rows are fetched anew, since the repeated search may have replaced those found before
    // the profile was opened.
    const auto again = RowsOf<ClansScreenItem>(holder);
    EXPECT_FALSE(again[0]->Controls.GreenBtn->GetNode().IsActive());
    EXPECT_EQ(again[0]->Controls.RightText2->GetText(), Locale::request_sent());
}

TEST_F(ClansTest, AnOwnerSeesNoJoinButtonsAndTheOwnClanIsMarked) {
    Found(Other("other"), "Elsewhere");
    Found(Me, "Mine");
    ASSERT_NO_FATAL_FAILURE(Open());
    // An owner lands on his own clan when the screen opens, so the search has to be chosen
    // explicitly.
    ASSERT_NO_FATAL_FAILURE(Select([](ClansScreen& s) -> Node& { return s.Controls.SearchPage->GetNode(); }));
    const auto rows = RowsOf<ClansScreenItem>(*Clans->Controls.SearchPage->Controls.Holder);
    ASSERT_EQ(rows.size(), 2u);
    // The rows are told apart by name, so the order in which the host lists the clans does not
    // matter.
    for (const auto& row : rows) {
        EXPECT_FALSE(row->Controls.GreenBtn->GetNode().IsActive()) << row->clan.Name;
        EXPECT_EQ(row->Controls.BgSelected->GetNode().IsActive(), row->clan.Name == "Mine");
    }
}

TEST(ClanIcons, AnIndexOutsideTheListIsClamped) {
    TestWorld world{OpenTestContent()};
    world.Drive("screens");
    const auto& icons = GameController::Instance().ClanIcons;
    // Fixes the size of the list, so that 5 is known to lie inside it and 99 beyond its end.
    ASSERT_EQ(icons.size(), 12u);
    EXPECT_EQ(ClansScreen::ClanIcon(-3), icons.front());
    EXPECT_EQ(ClansScreen::ClanIcon(5), icons[5]);
    EXPECT_EQ(ClansScreen::ClanIcon(99), icons.back());
    // The flag is static and would outlive this world, so it is cleared for the tests that follow.
    GameController::IsInit = false;
}

TEST(ClanSeason, TheCountdownShowsDaysAndAClockWithSignedParts) {
    using namespace std::chrono;
    struct Case {
        seconds Left;
        long long Days;
        std::string Clock;
    };
    // Whole days are split off first and the clock shows the rest, so 2 days and 03:04:05 are
    // given apart. Once the time has run out each part carries its own sign: minus 3723 seconds
    // become -01, -02 and -03, while minus 5 seconds leave hours and minutes at a plain 00.
    const Case cases[] = {
        {days(2) + hours(3) + minutes(4) + seconds(5), 2, "03:04:05"},
        {hours(3), 0, "03:00:00"},
        {-(hours(1) + minutes(2) + seconds(3)), 0, "-01:-02:-03"},
        {-seconds(5), 0, "00:00:-05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClansTopPage::Days(c.Left), c.Days) << c.Clock;
        EXPECT_EQ(ClansTopPage::Clock(c.Left), c.Clock);
    }
}

}  // namespace
}  // namespace tarnwick
