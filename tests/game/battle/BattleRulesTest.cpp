/*
 * Checks the battle's arithmetic and record keeping: damage, spread, kill scores, armour, rounds,
 * team balance and the texts that carry records and teams. Tests build player records with Player,
 * call a rule and compare the result with values worked out by hand. The rules also depend on
 * static state: ModeInfo picks the mode, Consts::Dict holds the buffs, and
 * BattleController::Instance leads the teams to the player records. The fixture sets these up or
 * clears them around each test, and a test that needs another mode sets it before the call.
 */
#include <gmock/gmock.h>

#include "game/backend/RecordJson.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleMechanics.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle/BattleTeamsModel.h"
#include "game/battle/RealtimeClient.h"
#include "game/core/Consts.h"
#include "game/core/Item.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;

std::shared_ptr<ItemWeapon> Weapon(std::string id, float damage) {
    auto weapon = std::make_shared<ItemWeapon>();
    weapon->Id = std::move(id);
    weapon->Tab = InventoryTab::Weapon;
    (*weapon->Features)["DAM"] = damage;
    return weapon;
}

BattleModeInfo Mode(BattleMode mode) {
    BattleModeInfo info;
    info.Mode = mode;
    info.DurationSeconds = 60;
    return info;
}

/// A world for the game clock, and a battle mode that each test picks.
struct BattleRulesTest : testing::Test {
    BattleRulesTest() {
        BattleController::ModeInfo = Mode(BattleMode::Deathmatch);
        Consts::Dict.clear();
    }
    // The body of a destructor runs before the members are destroyed, so the static handle is
    // cleared while the world, and a battle in it, still exists.
    ~BattleRulesTest() override {
        BattleController::Instance = nullptr;
        Consts::Dict.clear();
    }

    // A team of 0 gives the player a team of its own, numbered like the actor, as in a deathmatch.
    // A record that is really to have team 0 needs its TeamId set afterwards.
    BattlePlayerModel Player(int actor, int team = 0) {
        BattlePlayerModel model;
        model.ActorId = actor;
        model.TeamId = team ? team : actor;
        model.MaxHealth = model.Health = 100;
        return model;
    }
    double Now() const { return world.GetClock().Time(); }

    TestWorld world;
};

TEST_F(BattleRulesTest, DamageFollowsTheHeadshotAndBothBuffs) {
    BattlePlayerModel shooter = Player(1), target = Player(2);
    shooter.Weapon = Weapon("gun", 25);
    EXPECT_EQ(BattleMechanics::CalcDamage(shooter, target, false), 25);
    // The fraction is dropped after the headshot and again after the buff: 25 × 1.5 = 37.5 gives
    // 37, then 37 × 1.2 = 44.4 gives 44, where a single cut at the end would give 45. The armour
    // buff is negative: 25 × 0.7 = 17.5 gives 17.
    EXPECT_EQ(BattleMechanics::CalcDamage(shooter, target, true), 37);
    Consts::Dict["StartBuffDamage"] = 0.2f;
    shooter.StarterBuff = true;
    EXPECT_EQ(BattleMechanics::CalcDamage(shooter, target, true), 44);
    shooter.StarterBuff = false;
    target.StarterBuff = true;
    Consts::Dict["StartBuffArmor"] = -0.3f;
    EXPECT_EQ(BattleMechanics::CalcDamage(shooter, target, false), 17);
}

TEST_F(BattleRulesTest, SpreadComesFromTheTableAndRefusesAccuraciesOutsideIt) {
    EXPECT_FLOAT_EQ(BattleMechanics::AngleAccuracyGet(WeaponType::Assault, 10.9f), 0);
    EXPECT_FLOAT_EQ(BattleMechanics::AngleAccuracyGet(WeaponType::Shotgun, 1), 22);
    EXPECT_FLOAT_EQ(BattleMechanics::AngleAccuracyGet(WeaponType::Machine, 3.5f), 3.5f);
    EXPECT_FLOAT_EQ(BattleMechanics::AngleAccuracyGet(WeaponType::Rifle, 11), 0);
    try {
        BattleMechanics::AngleAccuracyGet(WeaponType::Assault, 0.5f);
        FAIL();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Wrong accuracy: 0.5");
    }
}

TEST_F(BattleRulesTest, KillScoresGrowWithCombosAndBerserk) {
    struct Case {
        int recentKills;
        bool headshot;
        int health;
        int score;
    };
    // A kill is worth 100, times 1.1 for each recent kill, 1.3 for a headshot and 1.1 for berserk,
    // which needs a health of 5 or less. Three recent kills, a headshot and berserk make 100 ×
    // 1.331 × 1.3 × 1.1 = 190.3, so 190.
    for (const Case& c : {Case{0, false, 100, 100},
                          {0, true, 100, 130},
                          {1, false, 100, 110},
                          {1, true, 100, 143},
                          {2, false, 100, 121},
                          {2, true, 100, 157},
                          {3, false, 100, 133},
                          {3, true, 100, 173},
                          {0, false, 5, 110},
                          {3, true, 5, 190},
                          {0, false, 6, 100}}) {
        BattlePlayerModel shooter = Player(1), victim = Player(2);
        shooter.Health = c.health;
        // An entry holds the actor killed, his team and the time. Actor 9 is neither of the two
        // players and the time is now, so the entries feed the combo and nothing else.
        for (int i = 0; i < c.recentKills; ++i) shooter.KillHistory.push_back({9, 9, static_cast<float>(Now())});
        std::vector<BattleActions> actions;
        EXPECT_EQ(BattleMechanics::ScoresForKillGet(
                      shooter, victim, c.headshot, [&](BattleActions a) { actions.push_back(a); }, Now()),
                  c.score)
            << c.recentKills << " " << c.headshot << " " << c.health;
        EXPECT_EQ(std::ranges::count(actions, BattleActions::ComboKill), c.recentKills);
        EXPECT_EQ(std::ranges::count(actions, BattleActions::Berserk), c.health <= 5 ? 1 : 0);
    }
}

TEST_F(BattleRulesTest, MultipleKillsScoreByTheNumberOfVictims) {
    // The base is 100 × 1.2 to the power of the number of victims, rounded to the nearest: 172.8
    // for three gives 173. A recent kill adds a tenth: 144 × 1.1 = 158.4 gives 158.
    for (const auto& [victims, recent, score] :
         {std::tuple{2, 0, 144}, {3, 0, 173}, {4, 0, 207}, {2, 1, 158}, {3, 1, 190}}) {
        BattlePlayerModel shooter = Player(1);
        for (int i = 0; i < recent; ++i) shooter.KillHistory.push_back({9, 9, static_cast<float>(Now())});
        std::vector<BattlePlayerModel> models;
        models.reserve(victims);
        for (int i = 0; i < victims; ++i) models.push_back(Player(10 + i));
        std::vector<const BattlePlayerModel*> pointers;
        pointers.reserve(models.size());
        for (const auto& model : models) pointers.push_back(&model);
        EXPECT_EQ(BattleMechanics::ScoresForMultipleKills(shooter, pointers, nullptr, Now()), score);
    }
    // Revenge on two of three victims adds 40.
    BattlePlayerModel shooter = Player(1), a = Player(2), b = Player(3), c = Player(4);
    // The shooter, actor 1, stands in the history of two victims. Each is worth 20 points, added
    // and not multiplied.
    a.KillHistory.push_back({1, 1, 0});
    b.KillHistory.push_back({1, 1, 0});
    EXPECT_EQ(BattleMechanics::ScoresForMultipleKills(shooter, {&a, &b, &c}, nullptr, Now()), 173 + 40);
}

TEST_F(BattleRulesTest, RevengeAndAvengeFriendDependOnTheMode) {
    world.RunFor(10);
    BattlePlayerModel shooter = Player(1, 1), victim = Player(2, 2);
    // The victim has killed the shooter and also actor 3, who shares the shooter's team. Revenge
    // pays 20 in the three modes tried, while avenging a friend pays 15 in the team battle but not
    // in the duel or deathmatch: 100 + 20 + 15 = 135.
    victim.KillHistory.push_back({1, 1, static_cast<float>(Now() - 1)});
    victim.KillHistory.push_back({3, 1, static_cast<float>(Now() - 1)});
    for (const auto& [mode, score, avenges] : {std::tuple{BattleMode::Team, 135, true},
                                               {BattleMode::Duel, 120, false},
                                               {BattleMode::Deathmatch, 120, false}}) {
        BattleController::ModeInfo = Mode(mode);
        std::vector<BattleActions> actions;
        EXPECT_EQ(BattleMechanics::ScoresForKillGet(
                      shooter, victim, false, [&](BattleActions a) { actions.push_back(a); }, Now()),
                  score);
        EXPECT_EQ(std::ranges::count(actions, BattleActions::AvengeFriend), avenges ? 1 : 0);
        EXPECT_EQ(std::ranges::count(actions, BattleActions::Revenge), 1);
    }
    // A kill of oneself scores nothing and reports nothing.
    int reported = 0;
    EXPECT_EQ(BattleMechanics::ScoresForKillGet(shooter, shooter, true, [&](BattleActions) { ++reported; }, Now()), 0);
    EXPECT_EQ(reported, 0);
}

TEST_F(BattleRulesTest, HealthGoesThroughTheArmour) {
    BattlePlayerModel model = Player(1);
    model.Armor = 10;
    model.ArmorAbsorbtion = 0.5f;
    // Half of 5 is 2.5: the armour takes 3 and the health 2. The value returned is the change in
    // health alone.
    EXPECT_EQ(model.ChangeHealth(-5), -2);
    EXPECT_EQ(model.Armor, 7);
    model.Armor = 10;
    model.Health = 100;
    model.ArmorAbsorbtion = 0.5f;
    // The armour's half would be 15 but it has only 10, so the other 20 reach the health.
    EXPECT_EQ(model.ChangeHealth(-30), -20);
    EXPECT_EQ(model.Armor, 0);
    model.Health = 100;
    // The change is cut at both ends: healing at full health returns 0, and a blow of 50 takes
    // only the 10 that are left.
    EXPECT_EQ(model.ChangeHealth(50), 0);
    model.Health = 10;
    EXPECT_EQ(model.ChangeHealth(-50), -10);
}

TEST_F(BattleRulesTest, TheChangeCounterWrapsAndStaysNewerAcrossTheWrap) {
    BattlePlayerModel model = Player(1);
    // The counter runs from 0 to 99999 and starts again. The comparison allows for this: 3 is five
    // steps after 99998, so a record from after the wrap still beats one from before it. An equal
    // counter is not newer, so a repeated record does not replace itself.
    model.UpdateIterator = 99999;
    model.UpdateIteration();
    EXPECT_EQ(model.UpdateIterator, 0);
    EXPECT_TRUE(BattlePlayerModel::IsNewer(0, 99999));
    EXPECT_TRUE(BattlePlayerModel::IsNewer(3, 99998));
    EXPECT_FALSE(BattlePlayerModel::IsNewer(99999, 0));
    EXPECT_FALSE(BattlePlayerModel::IsNewer(7, 7));
    EXPECT_FALSE(BattlePlayerModel::IsNewer(6, 7));
    EXPECT_TRUE(BattlePlayerModel::IsNewer(8, 7));

    const int before = model.UpdateIterator;
    // The record is already out of battle, so this call does not advance the counter; the next one
    // makes a real change and does.
    model.SetInBattle(false);
    EXPECT_EQ(model.UpdateIterator, before);
    model.SetInBattle(true);
    EXPECT_EQ(model.UpdateIterator, before + 1);
}

TEST_F(BattleRulesTest, ARoundStartsWithTheThirdWeaponOrTheFirst) {
    BattlePlayerModel model = Player(1);
    for (const char* id : {"a", "b", "c", "d"}) model.Inventory.Items.push_back(Weapon(id, 10));
    model.PrepareForRound(true);
    EXPECT_EQ(model.WeaponId, "c");
    model.Inventory.Items.resize(2);
    model.PrepareForRound(true);
    EXPECT_EQ(model.WeaponId, "a");

    // A respawn without armour refills keeps the armour as it was at death.
    model.MaxArmor = 50;
    model.Armor = 12;
    model.ArmorDurability = 0;
    model.PrepareForRound(false);
    EXPECT_EQ(model.Armor, 12);
    // Durability counts the refills left: one of them fills the armour from 12 to 50 and is then
    // spent.
    model.ArmorDurability = 1;
    model.PrepareForRound(false);
    EXPECT_EQ(model.Armor, 50);
    EXPECT_EQ(model.ArmorDurability, 0);
}

TEST_F(BattleRulesTest, KillsRegisterScoresActionsAndHistory) {
    BattlePlayerModel killer = Player(1), victim = Player(2);
    const auto first = killer.RegisterKill(victim, true);
    EXPECT_THAT(first, ElementsAre(BattleActions::HeadshotKill));
    // A headshot is listed as HeadshotKill in place of Kill. The clock does not run between the
    // two kills, so the first is still recent for the second, which earns 100 × 1.1 = 110 on top
    // of the 130.
    const auto second = killer.RegisterKill(victim, false);
    EXPECT_THAT(second, ElementsAre(BattleActions::Kill, BattleActions::ComboKill));
    EXPECT_EQ(killer.Scores, 130 + 110);
    EXPECT_EQ(killer.Kills, 2);
    EXPECT_EQ(killer.BattleStats.Kills, 2);
    EXPECT_EQ(killer.BattleStats.KillsHeadShot, 1);
    EXPECT_EQ(killer.ScoreActions.at(static_cast<int>(BattleActions::ComboKill)), 1);
    EXPECT_EQ(killer.KillHistory.size(), 2u);

    // A self-kill counts but scores nothing.
    killer.RegisterKill(killer, false);
    EXPECT_EQ(killer.Kills, 3);
    EXPECT_EQ(killer.Scores, 240);
}

TEST_F(BattleRulesTest, AssistsGoToRecentHittersOtherThanTheKiller) {
    world.RunFor(10);
    BattlePlayerModel dead = Player(1, 1);
    // Actor 2 is the killer, actor 3 hit twice but is named once, and the hit by actor 4 is too
    // old at six seconds.
    dead.HitHistory = {{2, 2, static_cast<float>(Now() - 1)},
                       {3, 2, static_cast<float>(Now() - 2)},
                       {3, 2, static_cast<float>(Now() - 1)},
                       {4, 2, static_cast<float>(Now() - 6)}};
    EXPECT_THAT(dead.AssistantsOf(2, Now()), ElementsAre(3));
}

TEST_F(BattleRulesTest, TheRecordTextKeepsItsMembersInOrderAndReadsBack) {
    BattlePlayerModel model = Player(4, 2);
    model.UserName = "Anna";
    model.ScoreActions[1] = 2;
    model.Inventory.ItemIds = {"a"};
    // Entering the battle counts as a change, so 99999 wraps to 0 before the text is written, and
    // that is why the copy reads 0.
    model.UpdateIterator = 99999;
    model.SetInBattle(true);
    const std::string text = ToJson(model);
    // Position 1 is right after the opening brace, so Health comes first. The integer keys of
    // ScoreActions turn into strings, and a zero is written out instead of being left off.
    EXPECT_EQ(text.find("\"Health\":100"), 1u);
    EXPECT_LT(text.find("\"UpdateIterator\""), text.find("\"TeamId\""));
    EXPECT_NE(text.find("\"ScoreActions\":{\"1\":2}"), std::string::npos);
    EXPECT_NE(text.find("\"KillsIn30Seconds\":0"), std::string::npos);
    const auto copy = FromJson<BattlePlayerModel>(text);
    EXPECT_EQ(copy.UserName, "Anna");
    EXPECT_EQ(copy.UpdateIterator, 0);
    EXPECT_TRUE(copy.InBattle());
    EXPECT_EQ(copy.Inventory.ItemIds, std::vector<std::string>{"a"});
}

TEST_F(BattleRulesTest, TeamsBalanceJoinersAndKeepWhatLeaversHad) {
    Node& node = world.CreateNode("battle");
    // The node is switched off before the component is added, so the battle does not start by
    // itself and serves only as the holder of the player records.
    node.SetActive(false);
    BattleController& battle = node.AddComponent<BattleController>();
    BattleController::Instance = Handle<BattleController>(battle);
    BattleController::ModeInfo = Mode(BattleMode::Team);
    BattleTeamsModel teams;
    teams.Init(BattleController::ModeInfo);
    const auto add = [&](int actor, int team, int scores) {
        auto model = std::make_shared<BattlePlayerModel>(Player(actor, team));
        model->Scores = scores;
        battle.PlayerModels[actor] = model;
        battle.CountInRound(actor);
        return model;
    };
    // Three against two sends the joiner to team 2. Once actor 3 is gone it is two each and the
    // scores decide: 500 to 300 favours the weaker team 2, while 500 to 500 falls to team 1.
    add(1, 1, 0), add(2, 1, 0), add(3, 1, 0), add(4, 2, 0), add(5, 2, 0);
    const BattlePlayerModel joiner = Player(9);
    EXPECT_EQ(teams.TeamIdGet(joiner), 2);
    battle.PlayerModels.erase(3);
    add(2, 1, 500);
    add(4, 2, 300);
    EXPECT_EQ(teams.TeamIdGet(joiner), 2);
    add(4, 2, 500);
    EXPECT_EQ(teams.TeamIdGet(joiner), 1);

    const auto leaver = add(1, 1, 250);
    leaver->Kills = 4;
    leaver->Deaths = 2;
    const int kills = teams.TeamGet(1)->TotalKills();
    // RemovePlayer banks the leaver's scores, kills and deaths in his team, and then his record is
    // erased. The total is the same before and after, so his 4 kills are neither lost nor counted
    // twice.
    teams.RemovePlayer(*leaver);
    battle.PlayerModels.erase(1);
    EXPECT_EQ(teams.TeamGet(1)->Left, 1);
    EXPECT_EQ(teams.TeamGet(1)->SavedScores, 250);
    EXPECT_EQ(teams.TeamGet(1)->SavedDeaths, 2);
    EXPECT_EQ(teams.TeamGet(1)->TotalKills(), kills);
    EXPECT_EQ(teams.TeamGet(1)->VictoryPoints(), kills);
    EXPECT_EQ(teams.TeamGet(3), nullptr);
    EXPECT_ANY_THROW(teams.TeamGet(-1));

    BattleController::ModeInfo = Mode(BattleMode::Deathmatch);
    BattleTeamsModel solo;
    solo.Init(BattleController::ModeInfo);
    EXPECT_EQ(solo.TeamIdGet(joiner), 9);
    EXPECT_EQ(solo.TeamGet(1), nullptr);
}

// A player who stays on his reward while the next round runs keeps the last round's record; the new round's totals
// must not count it, though his team still does when it balances joiners.
TEST_F(BattleRulesTest, TeamTotalsCountOnlyThePlayersInPlayInTheRound) {
    Node& node = world.CreateNode("battle");
    node.SetActive(false);
    BattleController& battle = node.AddComponent<BattleController>();
    BattleController::Instance = Handle<BattleController>(battle);
    BattleController::ModeInfo = Mode(BattleMode::Team);
    BattleTeamsModel teams;
    teams.Init(BattleController::ModeInfo);
    for (const auto [actor, team, kills] : {std::tuple{1, 1, 1}, std::tuple{2, 2, 3}, std::tuple{3, 1, 0}}) {
        auto model = std::make_shared<BattlePlayerModel>(Player(actor, team));
        model->Kills = model->Scores = kills;
        battle.PlayerModels[actor] = model;
    }
    const auto points = [&] { return std::pair{teams.TeamGet(1)->VictoryPoints(), teams.TeamGet(2)->VictoryPoints()}; };
    // Records of players who have not entered count for nothing.
    EXPECT_EQ(points(), std::pair(0, 0));
    for (const int actor : {1, 2, 3}) battle.CountInRound(actor);
    EXPECT_EQ(points(), std::pair(1, 3));
    EXPECT_EQ(teams.TeamGet(2)->TotalScores(), 3);

    // The round ends: its end tab still counts its players, until the first of the next round enters.
    battle.SetState(PlayerNetworkState::RoundEndWaiting);
    battle.EndRoundRpc(nullptr);
    ASSERT_EQ(battle.State(), PlayerNetworkState::RoundEnd);
    EXPECT_EQ(points(), std::pair(1, 3));
    // The first entry after the round's end empties the list of those in play. Actor 2 does not
    // enter again, so he drops out of the totals although his record still holds 3 kills. The
    // other two have theirs set to zero by hand, as for a new round.
    battle.CountInRound(3);
    battle.CountInRound(1);
    battle.PlayerModels[1]->Kills = battle.PlayerModels[3]->Kills = 0;
    EXPECT_FALSE(battle.IsInRound(2));
    EXPECT_EQ(points(), std::pair(0, 0));
    EXPECT_EQ(teams.TeamGet(2)->TotalScores(), 0);
    // Models lists the team's records whether or not they are in the round, so actor 2 is still
    // found here.
    EXPECT_EQ(teams.TeamGet(2)->Models().size(), 1);
    static_cast<void>(world.TakeErrors());
}

TEST_F(BattleRulesTest, OnlyTheLastOfTwoSimultaneousJoinersOnOneTeamMovesOver) {
    Node& node = world.CreateNode("battle");
    node.SetActive(false);
    BattleController& battle = node.AddComponent<BattleController>();
    BattleController::Instance = Handle<BattleController>(battle);
    struct Case {
        BattleMode mode;
        std::vector<std::pair<int, int>> players;  // actor and team; every one is asked in turn
        std::vector<int> kept;                     // the team each keeps, in the same order
    };
    const std::vector<Case> cases = {
        // A duel whose two players both chose team 1 from records that lacked the other's team.
        {BattleMode::Duel, {{1, 1}, {2, 1}}, {1, 2}},
        {BattleMode::Duel, {{1, 2}, {2, 2}}, {2, 1}},
        {BattleMode::Duel, {{1, 1}, {2, 2}}, {1, 2}},
        // Two joiners of a running team battle both took team 1: the later moves, the earlier members stay.
        {BattleMode::Team, {{1, 1}, {2, 2}, {3, 1}, {4, 1}}, {1, 2, 1, 2}},
        // One ahead is the balance that an odd count allows.
        {BattleMode::Team, {{1, 1}, {2, 2}, {3, 1}}, {1, 2, 1}},
        // A player who has not chosen yet has nothing to keep.
        {BattleMode::CapturePoint, {{1, 1}, {2, 1}, {3, 0}}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        BattleController::ModeInfo = Mode(c.mode);
        BattleTeamsModel teams;
        teams.Init(BattleController::ModeInfo);
        battle.PlayerModels.clear();
        for (const auto& [actor, team] : c.players) {
            // Player would turn team 0 into the actor number, so the team is written afterwards.
            auto model = std::make_shared<BattlePlayerModel>(Player(actor));
            model->TeamId = team;
            battle.PlayerModels[actor] = model;
        }
        std::vector<int> kept;
        kept.reserve(c.players.size());
        // The answers are not written back, so the players decide from the same records, as
        // clients acting at the same moment would. With three on team 1 and one on team 2, actor
        // 4, the latest, moves and makes it two each.
        for (const auto& [actor, team] : c.players) kept.push_back(teams.TeamIdRecheck(*battle.PlayerModels[actor]));
        EXPECT_EQ(kept, c.kept) << EnumName(c.mode) << " with " << c.players.size() << " players";
    }

    BattleController::ModeInfo = Mode(BattleMode::Deathmatch);
    BattleTeamsModel solo;
    solo.Init(BattleController::ModeInfo);
    EXPECT_EQ(solo.TeamIdRecheck(Player(7)), 7);
}

TEST_F(BattleRulesTest, TheTeamsTextCarriesTheModeAndRefusesWhatIsNotTheMasters) {
    // FromText finds the mode in this list by its number, so a number with no entry, such as 77
    // below, is refused.
    BattleModeInfo::Modes = {Mode(BattleMode::Team), Mode(BattleMode::Deathmatch), Mode(BattleMode::CapturePoint)};
    BattleController::ModeInfo = Mode(BattleMode::CapturePoint);
    BattleTeamsModel teams;
    teams.Init(BattleController::ModeInfo);
    const std::string text = teams.ToText();
    EXPECT_EQ(ParseJson(text), ParseJson(R"({"Teams": [{"Id": 1}, {"Id": 2}], "ModeId": 4})"));
    const auto read = BattleTeamsModel::FromText(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Mode.Mode, BattleMode::CapturePoint);

    BattleTeamsModel solo;
    solo.Init(Mode(BattleMode::Deathmatch));
    EXPECT_EQ(ParseJson(solo.ToText()), ParseJson(R"({"ModeId": 1})"));
    // In turn: empty text, JSON cut short, an array, an unknown mode, one team where the mode has
    // two, and a negative team number.
    for (const char* bad : {"", "{", "[1]", R"({"ModeId": 77})", R"({"Teams": [{"Id": 1}], "ModeId": 4})",
                            R"({"Teams": [{"Id": 1}, {"Id": -3}], "ModeId": 0})"}) {
        EXPECT_FALSE(BattleTeamsModel::FromText(bad)) << bad;
    }
    // The fixture does not clear this static list, so the test does it to leave nothing for later
    // ones.
    BattleModeInfo::Modes.clear();
}

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

/// What a peer publishes as its record reads as a record, or as none; it never throws.
TEST_F(BattleRulesTest, APeersRecordReadsOrIsAbsent) {
    BattlePlayerModel model = Player(4, 2);
    model.UpdateIterator = 17;
    const std::string text = ToJson(model);
    // An empty optional leaves the property off altogether, which is a different case from a
    // property of the wrong type.
    const auto member = [](int actor, std::optional<net::Value> value) {
        net::Member peer;
        peer.ActorNumber = actor;
        if (value) peer.CustomProperties["model"] = *value;
        return peer;
    };

    const net::Member good = member(7, text);
    const auto read = BattleExtensions::BattlePlayerModelGet(&good);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->UpdateIterator, 17);
    // A peer speaks only for itself, whatever number its text gives.
    EXPECT_EQ(read->ActorId, 7);

    std::string outOfRange = text;
    // The text replaced is 19 characters long, and 100000 is one past the highest value of the
    // counter.
    outOfRange.replace(outOfRange.find("\"UpdateIterator\":17"), 19, "\"UpdateIterator\":100000");
    // No property, a number, JSON cut short, an array, a counter out of range and a word in place
    // of a number are each read as no record.
    for (const net::Member& bad :
         {member(7, std::nullopt), member(7, 42), member(7, std::string("{\"Health\":")),
          member(7, std::string("[1,2]")), member(7, outOfRange), member(7, std::string(R"({"Kills":"many"})"))}) {
        EXPECT_EQ(BattleExtensions::BattlePlayerModelGet(&bad), nullptr);
    }
    EXPECT_EQ(BattleExtensions::BattlePlayerModelGet(nullptr), nullptr);
}

}  // namespace
}  // namespace tarnwick
