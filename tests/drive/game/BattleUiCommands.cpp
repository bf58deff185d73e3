/*
 * Shows the battle screen in a chosen situation, with made-up records in place of a battle.
 * `battle_ui` builds a BattleView, makes it the current one, resets what an earlier run may have
 * left on the screen, edits the view for the requested situation and passes its room and player
 * states to UpdateState; pausing, peeking, kill lines and medals come after that call. The battle
 * screen must already exist, or the command throws. `battle_ui_texts` stands apart and replaces
 * the locale table. Weapons added here go into the game's shared catalogue, so later commands find
 * them there.
 */
#include <fstream>

#include "drive/Driver.h"
#include "engine/base/Paths.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "game/backend/Map.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle_ui/BattleDeathScreenTab.h"
#include "game/battle_ui/BattleDeathmatchTabs.h"
#include "game/battle_ui/BattleDuelScreenTab.h"
#include "game/battle_ui/BattleIngameScreenTab.h"
#include "game/battle_ui/BattleLevelupTab.h"
#include "game/battle_ui/BattlePauseScreenTab.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleTeamScreenTab.h"
#include "game/battle_ui/BattleView.h"
#include "game/core/AssetManager.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/LaunchOptions.h"
#include "game/locale/LocaleManager.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick::drive {
namespace {

/// The English texts of the battle screens, beside those of the other screens.
constexpr std::string_view kBattleTexts = R"({
  "pause_menu": "Pause", "leave_battle": "Leave battle", "settings": "Settings", "lbl_return": "Continue",
  "thank_you": "Thank you!", "are_you_sure": "Leave the battle? The round goes on without you.", "yes": "Yes",
  "no": "No", "bye": "See you soon!", "tap_anywhere_to_close": "Tap OK to return to the lobby",
  "too_bad": "Too bad you're leaving", "ok": "OK", "your_team": "Your team", "the_sith": "Enemies",
  "your_team_won": "Your team won!", "the_sith_won": "Enemies won", "victory": "Victory", "defeat": "Defeat",
  "tie": "Draw", "reward": "Reward", "medals": "Medals", "arsenal": "Arsenal", "battle": "To battle",
  "change_map": "Change map", "coins": "Coins", "crystalls": "Crystals", "experience": "Experience",
  "keys": "Keys", "league_points": "League points", "time_to_end": "Time left", "enter_battle_in_0":
  "Into battle in {0} s", "empty": "empty", "_players_left_the_match": "Left the match: {0}",
  "level_0": "Level {0}", "congratulation_on_your_new_level": "Congratulations on your new level!",
  "new_mode": "New mode", "new_items_available": "New weapons available", "__throw": "{0}", "__use": "{0}",
  "_battle_": "Fight!", "waiting": "Waiting", "__waiting_for_players_": "Waiting for players…",
  "_player_joined_": "A player joined! The round starts soon", "killed_by_0": "Killed by {0}",
  "killed_by": "You were killed by", "dead": "You died", "respawn_in": "Back in the fight in",
  "into_battle": "Into battle", "battle_ended": "Battle over", "modename_Deathmatch": "Deathmatch",
  "modename_Team": "Team battle", "modename_Duel": "Duel", "no_weapon": "Empty"
})";

BattleScreen& Screen() {
    const auto& manager = GameController::Instance().ScreenManager;
    if (!manager || !manager->Screens.Battle) throw Error("There is no battle screen: run \"screens\" first");
    return manager->Screens.Battle->GetNode().Require<BattleScreen>();
}

// Team, scores, kills and deaths are all plain ints, so a swapped pair at a call would still
// compile; the sample rows below rely on this order.
BattleViewPlayer Player(int actor, std::string name, int team, int scores, int kills, int deaths) {
    return {.ActorId = actor,
            .UserName = std::move(name),
            .TeamId = team,
            .Scores = scores,
            .Kills = kills,
            .Deaths = deaths};
}

/// The weapons of content/data that `wanted` picks, in the catalogue as the game data would put them.
std::vector<std::shared_ptr<ItemWeapon>> CatalogueWeapons(const std::function<bool(const Json&)>& wanted) {
    const Json weapons = Json::parse(ReadFile(Paths::Repository() / "content/data/weapons.json"));
    std::vector<std::shared_ptr<ItemWeapon>> found;
    auto& catalogue = GameController::Instance().Weapons;
    for (const auto& [id, record] : weapons.items()) {
        if (!wanted(record)) continue;
        // A weapon whose id is already in the catalogue is returned as it stands, so running a
        // command twice adds no second copy, and its fields are not refreshed from the file.
        const auto known = std::ranges::find(catalogue, id, &Item::Id);
        if (known != catalogue.end()) {
            found.push_back(*known);
            continue;
        }
        auto weapon = std::make_shared<ItemWeapon>();
        weapon->Id = id;
        weapon->Name = record.at("name");
        weapon->Asset = record.at("asset");
        weapon->Type = ParseEnum<WeaponType>(record.at("type").get<std::string>());
        weapon->Tab = InventoryTab::Weapon;
        weapon->MinLevel = record.at("level");
        for (const auto& [feature, value] : record.at("features").items()) (*weapon->Features)[feature] = value;
        catalogue.push_back(weapon);
        found.push_back(weapon);
    }
    return found;
}

/// Grumbold, who killed the local player with the first assault rifle of content/data, which joins the catalogue.
std::shared_ptr<BattlePlayerModel> SampleKiller() {
    // Every assault weapon of the file joins the catalogue, since the filter runs over all records
    // before the first is taken. With no such weapon, at(0) throws.
    const auto weapon = CatalogueWeapons([](const Json& record) { return record.at("type") == "Assault"; }).at(0);
    auto killer = std::make_shared<BattlePlayerModel>();
    killer->UserName = "Grumbold";
    killer->ActorId = 2;
    killer->Inventory.Items = {weapon};
    // The id names the one weapon in the inventory set above, so the two have to change together.
    killer->WeaponId = weapon->Id;
    return killer;
}

/// A round of a mode with made-up players; the local one is actor 1.
std::shared_ptr<BattleView> SampleBattle(BattleMode mode) {
    auto view = std::make_shared<BattleView>();
    view->ModeInfo.Mode = mode;
    view->ModeInfo.MaxPlayers = mode == BattleMode::Duel ? 2 : 20;
    view->Room = RoomState::RoundActive;
    view->State = PlayerNetworkState::Entered;
    view->TimeLeft = 75;
    view->LocalActorId = 1;
    view->HasAvatar = true;
    // A duel counts as a team mode here: its two players stand on teams 1 and 2.
    const bool teams = mode != BattleMode::Deathmatch;
    // The rows feed the team totals further down, which are written by hand: a change to a
    // player's kills, deaths or scores in the team battle needs the same change there.
    view->Players = {Player(1, "Ada", 1, 50, 5, 2),
                     Player(2, "Grumbold", teams ? 2 : 0, 50, 5, 3),
                     Player(3, "Mira Quickfoot", 1, 30, 3, 4),
                     Player(4, "Tobias", teams ? 2 : 0, 10, 1, 6),
                     Player(5, "Nell", 1, 70, 7, 1),
                     Player(6, "Oskar the Tall", teams ? 2 : 0, 20, 2, 5)};
    if (mode == BattleMode::Duel) {
        // Keeps the first two rows, Ada and Grumbold, so the local player, actor 1, remains.
        view->Players.resize(2);
        view->Players[1].TeamId = 2;
        // The two records mirror each other: the 5 kills of one side are the 5 deaths of the
        // other, and likewise the 3.
        view->Teams = {{.Id = 1, .TotalKills = 5, .TotalDeaths = 3, .TotalScores = 50, .VictoryPoints = 5},
                       {.Id = 2, .TotalKills = 3, .TotalDeaths = 5, .TotalScores = 30, .VictoryPoints = 3}};
    } else if (teams) {
        // The sums of the rows above. Team 1 has 5 + 3 + 7 = 15 kills and 2 + 4 + 1 = 7 deaths.
        // Team 2 has 5 + 1 + 2 = 8 kills from its present players, and the 4 saved kills bring the
        // total to 12.
        view->Teams = {{.Id = 1, .TotalKills = 15, .TotalDeaths = 7, .TotalScores = 150, .VictoryPoints = 12},
                       {.Id = 2,
                        .Left = 1,
                        .SavedKills = 4,
                        .TotalKills = 12,
                        .TotalDeaths = 14,
                        .TotalScores = 80,
                        .VictoryPoints = 7}};
    }
    BattleViewAvatar& avatar = view->Avatar;
    avatar.HealthRatio = 0.72f;
    avatar.ArmorRatio = 0.5f;
    avatar.MaxArmor = 100;
    avatar.ArmorDurability = 3;
    avatar.Weapon = WeaponType::Assault;
    avatar.AutoShoot = false;
    avatar.CanAim = true;
    avatar.GrenadeName = "Grenade";
    avatar.Grenades = 3;
    avatar.SinceGrenade = 1;
    avatar.MedkitName = "Medkit";
    // The selected entry is the assault weapon, in step with the avatar's Weapon above; the melee
    // entry sets no Count or Rest.
    view->Weapons = {{.Slot = ItemSlot::Melee, .Name = "Boat Hook", .Asset = "me_hook", .Type = WeaponType::Melee},
                     {.Slot = ItemSlot::Light,
                      .Name = "Wren",
                      .Asset = "pi_wren",
                      .Type = WeaponType::Pistol,
                      .Count = 7,
                      .Rest = 21},
                     {.Slot = ItemSlot::Main,
                      .Name = "Deckhand",
                      .Asset = "av_deckhand",
                      .Type = WeaponType::Assault,
                      .Count = 24,
                      .Rest = 90,
                      .IsSelected = true}};
    avatar.Medkits = 2;
    return view;
}

/// The backend's answer to the offers request, without a backend: none.
Routine NoOffers(std::function<void(AdPotentialReward)> /*callback*/) {
    // This statement makes the function a coroutine. It ends at once and the callback is never
    // called, so no offer arrives.
    co_return;
}

}  // namespace

/// battle_ui_texts FILE.json: the table of "texts", with the battle screens' English texts added.
DRIVER_COMMAND(battle_ui_texts) {
    std::ifstream file(arguments.Rest());
    if (!file) throw Error("There is no such file");
    Json flat = Json::parse(file);
    // On a key that both tables hold, the battle text replaces the one from the file.
    flat.update(Json::parse(kBattleTexts));
    Json rows = Json::object();
    // Turns each flat pair into a row with its own key and an "en" column: "yes": "Yes" becomes
    // "yes": {"key": "yes", "en": "Yes"}.
    for (const auto& [key, text] : flat.items()) rows[key] = {{"key", key}, {"en", text}};
    LocaleManager::SetData(DataValue::FromJson(rows.dump()).As<TablePtr>());
    LocaleManager::LoadLang("en");
    // Counts the merged table, so a key found in both sources counts once.
    return {{"keys", flat.size()}};
}

/// battle_ui INPUT MODE WHAT: the battle screen over made-up records. INPUT is touch or desktop; MODE team,
/// deathmatch or duel; WHAT one of hud, prewarm, start, end, end_lost, levelup, pause, exit, death, status, peek,
/// kills, countdown or medals.
DRIVER_COMMAND(battle_ui) {
    // Each declarator is finished before the next begins, so the words are taken in the order
    // INPUT, MODE, WHAT.
    const std::string input = arguments.Word(), mode = arguments.Word(), what = arguments.Word();
    driver.GetWorld().Get<LaunchOptions>().IsTouch = input == "touch";
    // A word other than deathmatch or duel gives a team battle. In the same way an INPUT other
    // than touch means desktop, and a WHAT that no branch below knows leaves the plain hud.
    const BattleMode battleMode = mode == "deathmatch" ? BattleMode::Deathmatch
                                  : mode == "duel"     ? BattleMode::Duel
                                                       : BattleMode::Team;
    // The compiled pictures of the weapons stand in for the host's.
    if (const AssetManager::EntryPtr previews = AssetManager::Instance().GetEntry("weapon_prev"); !previews->Bundle) {
        // Opened only while the entry has no bundle, so one that is already loaded is kept.
        previews->Bundle =
            assets::Bundle::Open(Paths::CompiledContent() / "Data" / "weapon_prev", driver.GetWorld().Content());
    }
    // A new view for each command: the edits made below for one WHAT do not carry over to the
    // next.
    const std::shared_ptr<BattleView> view = SampleBattle(battleMode);
    BattleView::Current = view;
    BattleScreen& screen = Screen();
    // The screen itself outlives the command, so pause, level-up tab, peeks and the open tab are
    // put back before the new situation is set.
    if (!screen.IsShown) screen.Show();
    screen.SetIsPaused(false);
    screen.Controls.LevelupTab.SetActive(false);
    screen.Controls.TeamTab->PeekStop();
    screen.Controls.DmEndTab->PeekStop();
    screen.Controls.DuelTab->PeekStop();
    screen.CloseCurrent();
    // As the avatar's spawn does.
    screen.Controls.InGameTab->UpdateWeaponButtons();
    // One frame runs with the sample's active round before the view is edited, so each WHAT starts
    // from the same state.
    driver.RunFrame();

    if (what == "prewarm") {
        view->Room = RoomState::PreWarmJoined;
    } else if (what == "start") {
        view->State = PlayerNetworkState::Joined;
        // Places the start of the timer 12 s in the past, but never below 0.5: at clock time 30 it
        // is 18, at clock time 5 it is 0.5.
        view->PrewarmTimerStart = std::max(0.5, driver.GetWorld().GetClock().Time() - 12);
    } else if (what == "end" || what == "end_lost" || what == "levelup") {
        view->Room = RoomState::PostRound;
        view->State = PlayerNetworkState::GotReward;
        // Turns the local side's lead into a loss: in a team battle its 12 victory points drop to
        // 1 against 7, in a duel its 5 drop to 1 against 3.
        if (what == "end_lost") view->Teams[0].VictoryPoints = view->Teams[0].TotalKills = 1;
        // Level 12 brings two weapons.
        CatalogueWeapons([](const Json& record) { return record.at("level") == 12; });
        // The three endings share this result, and only levelup reports a level gained. The
        // completed ids have to match quests in the list below.
        screen.EndResult = BattleResult{.Level = 12,
                                        .LevelChange = what == "levelup" ? 1 : 0,
                                        .ExpChange = 340,
                                        .MedalsChange = 2,
                                        .BattleMoneyReward = 120,
                                        .LevelMoneyReward = 500,
                                        .LevelCrystalsReward = 5,
                                        .DailyQuestsCompletedIds = {71, 72}};
        // The two quests that the round finished.
        if (const auto& player = GameController::Instance().Character) {
            // Replaces the character's whole quest list. Quests 71 and 72 are named in the result
            // above; 73 is not, so it stands for one that this round did not finish.
            player->DailyQuests.Items = {UserDailyQuest(71, DailyQuestType::Kills, 100, true),
                                         UserDailyQuest(72, DailyQuestType::KillsHeadshot, 100, true),
                                         UserDailyQuest(73, DailyQuestType::PickupMedkit, 100, true)};
        }
        screen.RequestOffers = NoOffers;
    } else if (what == "death") {
        view->Avatar.IsDead = true;
        view->Avatar.KillerName = "Grumbold";
        view->Avatar.Killer = SampleKiller();
        view->Avatar.RespawnIn = 9.4f;
    } else if (what == "countdown") {
        view->TimeLeft = 4.5f;
    } else if (what == "status") {
        view->State = PlayerNetworkState::Entering;
    }
    // Takes the states as arguments, so the edits above must be complete by this point. What
    // follows acts on the tab that the new state has brought up.
    screen.UpdateState(view->Room, view->State);
    if (what == "pause") screen.SetIsPaused(true);
    if (what == "exit") {
        screen.SetIsPaused(true);
        // Goes through the button's own click handler, with the screen paused first because the
        // button belongs to the pause tab.
        screen.Controls.PauseTab->Controls.LeaveButton->OnClick();
    }
    // Each mode has its own score tab, so just one of these three lines can act.
    if (what == "peek" && battleMode == BattleMode::Deathmatch) screen.Controls.DmEndTab->Peek();
    if (what == "peek" && battleMode == BattleMode::Team) screen.Controls.TeamTab->Peek();
    if (what == "peek" && battleMode == BattleMode::Duel) screen.Controls.DuelTab->Peek();
    if (what == "kills") {
        auto& root = GameController::Instance();
        // The flag after each name tells the side: true for Ada and Mira Quickfoot, who are on
        // team 1 in the team sample, false for Tobias, Grumbold and Oskar. All six routines start
        // with no frame run in between, so the lines can be seen together.
        root.StartRoutine(screen.ShowKillEvent("Ada", true, "Grumbold", false, WeaponType::Assault, false));
        root.StartRoutine(screen.ShowKillEvent("Tobias", false, "Mira Quickfoot", true, WeaponType::Rifle, false));
        root.StartRoutine(screen.ShowKillEvent("Brannoc", true, "Ysolde", false, WeaponType::Heavy, false));
        root.StartRoutine(screen.ShowKillEvent("Ysolde", false, "Ada", true, WeaponType::Melee, false));
        root.StartRoutine(screen.ShowKillEvent("Ada", true, "Tobias", false, WeaponType::Shotgun, false));
        root.StartRoutine(
            screen.ShowKillEvent("Oskar the Tall", false, "Oskar the Tall", false, WeaponType::Grenade, true));
        screen.Controls.InGameTab->ShowMessage("Sensitivity 0.55");
        screen.Controls.InGameTab->OnShot(false);
    }
    if (what == "medals") {
        // Every medal at once, in rows, for looking at their pictures.
        BattleIngameScreenTab& hud = *screen.Controls.InGameTab;
        Node& sheet = screen.GetNode().CreateChild("medal sheet");
        sheet.AddComponent<widgets::Rect>();
        constexpr int kColumns = 7;
        constexpr float kStep = 120;
        int index = 0;
        for (const auto& sprite : hud.ActionSprites) {
            // An empty sprite still gets a cell, named "none", so a cell's place on the sheet
            // matches its index in ActionSprites.
            Node& cell = sheet.CreateChild(sprite ? sprite->Name : "none");
            widgets::Rect& place = cell.AddComponent<widgets::Rect>();
            place.SetAnchors(Vector2(0.5f), Vector2(0.5f));
            place.SetSize(Vector2(96));
            // Fills row by row: index 10 is column 3 of row 1.
            const auto column = index % kColumns, row = index / kColumns;
            // Offsets from the centre of the sheet. Column 3 is the middle of the seven, so index
            // 0 lands at (-360, 120), index 3 at (0, 120) and index 10 at (0, 0). The 3 depends on
            // kColumns and must change with it. Cells of 96 at a step of 120 leave gaps of 24.
            place.SetAnchoredPosition(
                {(static_cast<float>(column) - 3) * kStep, (1 - static_cast<float>(row)) * kStep});
            cell.AddComponent<widgets::Image>().SetSprite(sprite);
            ++index;
        }
    }
    // Runs a frame on the finished setup before the reply names the current tab.
    driver.RunFrame();
    return {{"tab", EnumName(screen.CurrentTabKind())}};
}

}  // namespace tarnwick::drive
