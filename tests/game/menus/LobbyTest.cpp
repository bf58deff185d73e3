#include "game/menus/LobbyDailyQuestItem.h"
#include "game/menus/MenusTest.h"
#include "game/ui/BadgeController.h"
#include "game/ui/Soon.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class LobbyTest : public MenusTest {
protected:
    using MenusTest::MenusTest;

    /// A clan of another player's, to which the lobby's player asks to belong.
    std::string FoundClan(const std::string& name) {
        Owner.Post("clan/create", ToJson(Clan{.Name = name}));
        return Owner.Load().ClanId.value();
    }

    /// The owner answers the lobby's player's request to join: a notification for the lobby's player either way.
    void AnswerRequest(const std::string& clanId, bool accept) {
        Me.Get("clan/request_join", {{"clanId", clanId}});
        const auto requests = Owner.Get("clan/get_requests");
        const std::string relation = requests.back()["RelationId"];
        Owner.Get(accept ? "clan/accept_relation" : "clan/remove_relation", {{"relationId", relation}});
    }

    void ClosePopup() {
        ASSERT_TRUE(PopupIsOpen());
        Tap(Popup->Controls.BtnClose.GetNode());
        World.RunFrames(2);
    }

    ApiPlayer Owner{Host.ApiUrl(), "device of the owner"};
};

TEST_F(LobbyTest, TheRefreshRunsItsStepsInOrderAndShowsEachNotificationOnce) {
    SignIn();
    // Two notifications wait on the host: a declined request to join, then an accepted one. The lobby's reload of the
    // player brings them, since its first seconds are over.
    const std::string clanId = FoundClan("Night Owls");
    AnswerRequest(clanId, false);
    AnswerRequest(clanId, true);
    World.RunFor(31);
    StandInScreen& tutor = StandIn(Manager->Screens.Tutor, "Tutor");
    StandInScreen& quests = StandIn(Manager->Screens.DailyQuests, "DailyQuests");
    // The privacy notice comes first, before the busy check, and is remembered at once.
    Lobby->Show();
    ASSERT_TRUE(RunUntil([&] { return Lobby->Controls.Privacy->GetNode().IsActive(); }));
    EXPECT_TRUE(Root().SaveData.PrivacyShown);
    EXPECT_FALSE(Lobby->IsBusy());
    EXPECT_THAT(Lobby->Controls.PrivacyText->GetText(), HasSubstr("sends to its game server"));
    EXPECT_FALSE(PopupIsOpen());
    Tap(Lobby->Controls.PrivacyButtonClose.GetNode());

    // Then the notifications, one popup each, in their order.
    ASSERT_TRUE(RunUntil([&] { return PopupIsOpen(); }));
    EXPECT_TRUE(Lobby->IsBusy());
    EXPECT_EQ(PopupText(), "The clan Night Owls declined your request to join.");
    EXPECT_FALSE(Root().Notifications.empty());
    // The reload is over by now: a player above level 1 with a quest to do gets the daily quests later.
    Root().Character->Level = 3;
    ASSERT_TRUE(std::ranges::any_of(Root().Character->DailyQuests.Items,
                                    [](const auto& quest) { return quest.State == DailyQuestState::Active; }));

    // A second activation meanwhile ends at the busy check and leaves the popups alone.
    const RoutineHandle second = Root().StartRoutine(Lobby->updateState());
    World.RunFrames(5);
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(PopupText(), "The clan Night Owls declined your request to join.");

    ClosePopup();
    ASSERT_TRUE(RunUntil([&] { return PopupIsOpen(); }));
    EXPECT_EQ(PopupText(), "Welcome! You were accepted into the clan Night Owls.");
    EXPECT_EQ(tutor.Enables, 0);
    ClosePopup();

    // Once both have closed they are cleared on the host, and the tutorial follows, then the daily quests.
    ASSERT_TRUE(RunUntil([&] { return tutor.IsShown; }));
    EXPECT_THAT(Root().Notifications, IsEmpty());
    EXPECT_THAT(Me.Load().Notifications, IsEmpty());
    EXPECT_FALSE(quests.IsShown);
    tutor.Close();
    ASSERT_TRUE(RunUntil([&] { return quests.IsShown; }));
    EXPECT_FALSE(Root().ShowDaily);
    quests.Close();

    // A player without experience is offered no video, so the run ends there.
    ASSERT_TRUE(RunUntil([&] { return !Lobby->IsBusy(); }));
    EXPECT_FALSE(PopupIsOpen());
    EXPECT_EQ(tutor.Enables, 1);
    EXPECT_EQ(quests.Enables, 1);

    // A later return to the lobby reloads the player, and shows neither the notices nor those screens again.
    World.RunFor(31);
    StandInScreen& arsenal = StandIn(Manager->Screens.Arsenal, "Arsenal");
    arsenal.Show();
    arsenal.Close();
    ASSERT_TRUE(RunUntil([&] { return !Lobby->IsBusy(); }));
    World.RunFor(1);
    EXPECT_FALSE(PopupIsOpen());
    EXPECT_FALSE(Lobby->Controls.Privacy->GetNode().IsActive());
    EXPECT_EQ(tutor.Enables, 1);
    EXPECT_EQ(quests.Enables, 1);
    EXPECT_TRUE(Lobby->Controls.Season->GetNode().IsActive());
    EXPECT_THAT(Lobby->Controls.NameText->GetText(), HasSubstr(Root().Character->Name));
}

/// The ad service has no video to give.
class LobbyWithoutVideoTest : public LobbyTest {
protected:
    LobbyWithoutVideoTest()
        : LobbyTest({}, {1280, 720}, [](Node& copy) {
              copy.GetComponentInChildren<GameController>(Include::Inactive)->VideoTemplate = nullptr;
          }) {}
};

TEST_F(LobbyWithoutVideoTest, TheVideoOfferWaitsForAVideoOnlySoLongAndNeverHoldsUpALaterRefresh) {
    SignIn();
    Root().SaveData.PrivacyShown = true;
    Root().Settings.ShowTutorialOnStartUp = false;
    Root().Character->Experience = 10;
    ASSERT_FALSE(Root().AdVideoLoaded());

    Lobby->Show();
    ASSERT_TRUE(RunUntil([&] { return Lobby->IsBusy(); }));
    World.RunFor(LobbyScreen::kVideoLoadSeconds - 1);
    EXPECT_TRUE(Lobby->IsBusy());
    World.RunFor(2);
    EXPECT_FALSE(Lobby->IsBusy());
    EXPECT_FALSE(PopupIsOpen());

    // The next activation runs the whole refresh again, the offer included.
    StandInScreen& arsenal = StandIn(Manager->Screens.Arsenal, "Arsenal");
    arsenal.Show();
    arsenal.Close();
    ASSERT_TRUE(RunUntil([&] { return Lobby->IsBusy(); }));
    World.RunFor(LobbyScreen::kVideoLoadSeconds + 1);
    EXPECT_FALSE(Lobby->IsBusy());
}

TEST_F(LobbyTest, ABattleLaunchEndsTheRefreshSoThatNoneOfItsPopupsComesOverTheBattle) {
    SignIn();
    Root().SaveData.PrivacyShown = true;
    Root().Settings.ShowTutorialOnStartUp = false;
    const std::string clanId = FoundClan("Night Owls");
    AnswerRequest(clanId, false);
    World.RunFor(31);
    // The refresh reloads the player, whose notice would follow, while the player goes into a battle.
    Lobby->Show();
    ASSERT_TRUE(RunUntil([&] { return Lobby->IsBusy(); }));
    ASSERT_FALSE(PopupIsOpen());
    Root().StartBattle(MapInfo::Random(), BattleModeInfo::Get(BattleMode::Deathmatch));
    World.RunFor(3);
    EXPECT_FALSE(Lobby->IsBusy());
    EXPECT_FALSE(PopupIsOpen());
    EXPECT_THAT(Me.Load().Notifications, testing::Not(IsEmpty())) << "a notice that nobody saw waits for the lobby";
    static_cast<void>(World.TakeErrors());
}

TEST_F(LobbyTest, QuestWidgetsFollowTheActiveAndFinishedQuestsByPosition) {
    SignIn();
    Root().SaveData.PrivacyShown = true;
    Root().Settings.ShowTutorialOnStartUp = false;
    auto& quests = Root().Character->DailyQuests.Items;
    quests.clear();
    const DailyQuestType types[] = {DailyQuestType::Kills, DailyQuestType::KillsHeadshot, DailyQuestType::BattleWin,
                                    DailyQuestType::PickupAmmo, DailyQuestType::PickupArmor};
    const int positions[] = {4, 2, 0, 1, 3};
    for (int i = 0; i < 5; ++i) {
        UserDailyQuest& quest = quests.emplace_back();
        quest.Id = i + 1;
        quest.Type = types[i];
        quest.Position = positions[i];
        quest.State = i == 2 ? DailyQuestState::Finished : DailyQuestState::Active;
        quest.Count = 1;
        quest.TargetCount = 3;
    }
    Lobby->Show();
    ASSERT_TRUE(RunUntil([&] { return Lobby->Controls.DailyQuestsHolder->GetNode().Children().size() == 3; }));
    World.RunFrames();

    std::vector<std::string> shown;
    for (Node* child : Lobby->Controls.DailyQuestsHolder->GetNode().Children()) {
        const auto& item = child->Require<LobbyDailyQuestItem>();
        shown.push_back(item.Controls.Tick->GetNode().IsActive() ? "tick" : item.Controls.Text->GetText());
    }
    // Positions 0, 1 and 2: the finished win, the ammunition and the headshots.
    EXPECT_THAT(shown, ElementsAre("tick", "33%", "33%"));

    // Without any quest in either state, the widgets go.
    for (UserDailyQuest& quest : quests) quest.State = DailyQuestState::Rejected;
    ASSERT_TRUE(RunUntil([&] { return !Lobby->IsBusy(); }, 30));
    StandInScreen& arsenal = StandIn(Manager->Screens.Arsenal, "Arsenal");
    arsenal.Show();
    arsenal.Close();
    World.RunFrames(3);
    EXPECT_THAT(Lobby->Controls.DailyQuestsHolder->GetNode().Children(), IsEmpty());
}

TEST_F(LobbyTest, AnEntryOpensItsScreenOrElseShowsTheSoonBubble) {
    SignIn();
    Root().SaveData.PrivacyShown = true;
    Root().Settings.ShowTutorialOnStartUp = false;
    StandInScreen& leaders = StandIn(Manager->Screens.Leaders, "Leaders");
    // An entry whose screen is missing.
    Manager->Screens.Friends = nullptr;
    Lobby->Show();
    ASSERT_TRUE(RunUntil([&] { return !Lobby->IsBusy(); }));
    const auto bubbles = [this] { return World.Root().GetComponentsInChildren<SoonController>().size(); };

    Tap(Lobby->Controls.LeadersButton.GetNode());
    EXPECT_TRUE(leaders.IsShown);
    EXPECT_EQ(bubbles(), 0);
    leaders.Close();
    World.RunFrames();

    // Now no friends screen, and nothing at all behind the news.
    Tap(Lobby->Controls.FriendsButton.GetNode());
    EXPECT_EQ(bubbles(), 1);
    EXPECT_EQ(Manager->Top(), Lobby);
    for (const std::string_view entry : {"bottom/news", "bottom/social", "bottom/craft", "bottom/mini games"}) {
        SCOPED_TRACE(entry);
        World.RunFor(SoonButton::kShownSeconds + SoonButton::kFadeSeconds + 0.5);
        EXPECT_EQ(bubbles(), 0);
        Tap(*Lobby->GetNode().Find(entry));
        EXPECT_EQ(bubbles(), 1);
        EXPECT_EQ(Manager->Top(), Lobby);
    }
}

TEST_F(LobbyTest, EachKindOfNotificationHasItsPopupsAndAnUnknownOneIsLoggedAndSkipped) {
    SignIn();
    Root().SaveData.PrivacyShown = true;
    Root().Settings.ShowTutorialOnStartUp = false;
    Root().Character->DailyQuests.RewardFinishedMoney2 = 15;
    // Put in place of what a reload brings, which the lobby's first seconds make none.
    Root().Notifications = {{.Type = UserNotificationType::Crystal, .ValueInt = 5},
                            {.Type = UserNotificationType::None},
                            {.Type = UserNotificationType::DailyQuestAll}};
    Lobby->Show();

    std::vector<std::string> shown;
    for (int popups = 0; popups < 3; ++popups) {
        ASSERT_TRUE(RunUntil([&] { return PopupIsOpen(); })) << "after " << shown.size();
        shown.push_back(PopupText());
        Tap((Popup->Controls.BtnClose.GetNode().IsActiveInHierarchy() ? Popup->Controls.BtnClose
                                                                      : Popup->Controls.BtnRight)
                .GetNode());
        World.RunFrames(2);
    }
    EXPECT_THAT(shown, ElementsAre("You got 5 crystals!", "All daily quests done! Here are 15 crystals.",
                                   "Congratulations, you've got a chest key! Open the prize chest now?"));
    EXPECT_THAT(World.TakeErrors(), ElementsAre("Unknown notification: None"));
    ASSERT_TRUE(RunUntil([&] { return !Lobby->IsBusy(); }));
    EXPECT_THAT(Root().Notifications, IsEmpty());
    EXPECT_FALSE(PopupIsOpen());
}

TEST_F(LobbyTest, AWatchedStartVideoIsThankedForASecondLater) {
    SignIn();
    Root().SaveData.PrivacyShown = true;
    Root().Settings.ShowTutorialOnStartUp = false;
    Lobby->Show();
    // The host's answers may come late while other programs keep the machine busy.
    ASSERT_TRUE(RunUntil([&] { return !Lobby->IsBusy(); }, 30));

    Root().onVideoReward(AdRewards::R2, Reward{.Money1 = 100, .VisualMoney1 = 100});
    World.RunFor(LobbyScreen::kRewardNoticeDelay + 0.5);
    EXPECT_FALSE(PopupIsOpen());

    Root().onVideoReward(AdRewards::R1, Reward{.Money1 = 100, .VisualMoney1 = 100});
    World.RunFor(LobbyScreen::kRewardNoticeDelay - 0.2);
    EXPECT_FALSE(PopupIsOpen());
    World.RunFor(0.4);
    ASSERT_TRUE(PopupIsOpen());
    EXPECT_EQ(Popup->Controls.ChestRewardText->GetText(), "Thanks for watching! Here is your reward.");
    EXPECT_EQ(Popup->Controls.ChestRewardCoinText->GetText(), "Coins: 100");
}

TEST_F(LobbyTest, APlayerWithExperienceIsOfferedAVideoOnceAndThankedForIt) {
    SignIn();
    Root().SaveData.PrivacyShown = true;
    Root().Settings.ShowTutorialOnStartUp = false;
    Root().Character->Experience = 10;
    ASSERT_TRUE(Root().AdVideoLoaded());
    Lobby->Show();
    ASSERT_TRUE(RunUntil([&] { return PopupIsOpen(); }));
    EXPECT_EQ(Popup->Controls.BtnRightLabel->GetText(), "Watch");

    // Watched to its end, the video is rewarded, and the lobby says thanks a second after the reward.
    Tap(Popup->Controls.BtnRight.GetNode());
    ASSERT_TRUE(RunUntil([&] { return World.Root().Find("video_card") != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Root().LatestReward.has_value(); }));
    EXPECT_FALSE(PopupIsOpen());
    ASSERT_TRUE(RunUntil([&] { return PopupIsOpen(); }, LobbyScreen::kRewardNoticeDelay + 0.5));
    EXPECT_EQ(Popup->Controls.ChestRewardText->GetText(), "Thanks for watching! Here is your reward.");
    Tap(Popup->Controls.BtnRight.GetNode());
    ASSERT_TRUE(RunUntil([&] { return !Lobby->IsBusy() && !PopupIsOpen(); }));

    // Once per run of the game: a later return with a video loaded again offers nothing.
    ASSERT_TRUE(RunUntil([&] { return Root().AdVideoLoaded(); }, 10));
    StandInScreen& arsenal = StandIn(Manager->Screens.Arsenal, "Arsenal");
    arsenal.Show();
    arsenal.Close();
    ASSERT_TRUE(RunUntil([&] { return !Lobby->IsBusy(); }));
    World.RunFor(1);
    EXPECT_FALSE(PopupIsOpen());
}

class OutdatedLobbyTest : public MenusTest {
protected:
    OutdatedLobbyTest() : MenusTest({"rules.client_version=1000"}) {}
};

TEST_F(OutdatedLobbyTest, AnOutdatedClientSaysSoAndQuitsWhenThePlayerHasRead) {
    SignIn();
    Lobby->Show();
    ASSERT_TRUE(RunUntil([&] { return PopupIsOpen(); }));
    EXPECT_EQ(PopupText(), "A newer version of the game is out. Please update it to keep playing.");
    EXPECT_EQ(Popup->Controls.BtnRightLabel->GetText(), "Quit");
    EXPECT_FALSE(Popup->Controls.BtnLeft.GetNode().IsActive());
    // Nothing after the check runs: no privacy notice, no reload.
    EXPECT_FALSE(Lobby->Controls.Privacy->GetNode().IsActive());
    EXPECT_FALSE(Lobby->IsBusy());
    EXPECT_FALSE(World.Get<input::Device>().IsQuitting);

    Tap(Popup->Controls.BtnRight.GetNode());
    World.RunFrames(2);
    EXPECT_TRUE(World.Get<input::Device>().IsQuitting);
    EXPECT_FALSE(Root().SaveData.PrivacyShown);
}

TEST(LobbyTexts, PercentAndSeasonLine) {
    const auto quest = [](int count, int target) {
        UserDailyQuest quest;
        quest.Count = count;
        quest.TargetCount = target;
        return LobbyDailyQuestItem::Percent(quest);
    };
    EXPECT_EQ(quest(7, 5), 100);
    EXPECT_EQ(quest(1, 3), 33);
    EXPECT_EQ(quest(0, 10), 0);
    EXPECT_EQ(quest(4, 0), 0);

    using namespace std::chrono;
    EXPECT_EQ(LobbyScreen::SeasonTime(days(1) + hours(2) + minutes(3) + seconds(4), "d"), "1 d. 02:03:04");
    EXPECT_EQ(LobbyScreen::SeasonTime(hours(23), "d"), "23:00:00");
    EXPECT_EQ(LobbyScreen::SeasonTime(days(12) + seconds(59), "d"), "12 d. 00:00:59");
    // A season that ended a moment ago shows no negative time.
    EXPECT_EQ(LobbyScreen::SeasonTime(seconds(-5), "d"), "00:00:00");
}

}  // namespace
}  // namespace tarnwick
