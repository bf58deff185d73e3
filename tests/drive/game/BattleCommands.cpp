/// Battles under remote control. Until the game's own root object and screens are in a scene, `battle start` makes
/// a bare root with the connection panels, signs in and launches; the avatar's side of a kill is played by
/// `battle kill` (on the shooter's client) and `battle die` (on the victim's).
#include "drive/Driver.h"
#include "engine/net/Room.h"
#include "engine/room/RoomNetwork.h"
#include "game/battle/BattleController.h"
#include "game/battle/RealtimeClient.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"

namespace tarnwick::drive {
namespace {

/// A component that runs a launch on the root object, since the driver itself owns no routines.
Routine SignInAndLaunch(BattleMode mode, std::string mapId) {
    GameController& game = GameController::Instance();
    co_await game.Init();
    co_await Until{[] { return GameController::IsInit; }};
    const auto map = std::ranges::find_if(game.MapInfos, [&](const MapInfo& info) { return info.ID == mapId; });
    if (map == game.MapInfos.end()) throw Error("No map {}", mapId);
    game.StartBattle(*map, BattleModeInfo::Get(mode));
}

GameController& MakeRoot(World& world) {
    if (const auto& existing = GameController::Existing()) return *existing;
    Node& root = world.Instantiate(world.Content()->Get<Template>("battle_root"));
    root.KeepAcrossScenes();
    return GameController::Instance();
}

BattleController& Battle() {
    if (!BattleController::Instance) throw Error("There is no battle");
    return *BattleController::Instance;
}

Json RecordOf(const BattlePlayerModel& model) {
    Json record = {{"actor", model.ActorId},        {"name", model.UserName},
                   {"user", model.UserId},          {"team", model.TeamId},
                   {"kills", model.Kills},          {"deaths", model.Deaths},
                   {"scores", model.Scores},        {"health", model.Health},
                   {"in_battle", model.InBattle()}, {"counter", model.UpdateIterator},
                   {"weapon", model.WeaponId}};
    if (model.Weapon) record["weapon_type"] = EnumName(model.Weapon->Type);
    return record;
}

}  // namespace

/// battle start MODE [MAP]: signs in on a root of its own and launches a battle of that mode, on Gull Harbour unless
/// another map is named.
DRIVER_COMMAND(battle) {
    const std::string verb = arguments.Word();
    if (verb == "start") {
        const auto mode = ParseEnum<BattleMode>(arguments.Word(), true);
        std::string map = arguments.Rest();
        GameController& game = MakeRoot(driver.GetWorld());
        game.StartRoutine(SignInAndLaunch(mode, map.empty() ? "harbour" : map));
        return {};
    }
    BattleController& battle = Battle();
    if (verb == "enter") {
        battle.EnterBattle();
    } else if (verb == "kill") {
        // The shooter's client credits its own record, as the avatar's kill message does.
        const int victim = static_cast<int>(arguments.Number());
        const bool headshot = arguments.Rest() == "headshot";
        const BattlePlayerModelPtr target = BattleController::PlayerModelGet(victim);
        if (!target || victim == battle.PlayerModel->ActorId) throw Error("No other player {}", victim);
        return {{"actions", battle.PlayerModel->RegisterKill(*target, headshot).size()}};
    } else if (verb == "die") {
        // The victim's client decides its death and tells everyone's kill feed.
        const int killer = static_cast<int>(arguments.Number());
        const BattlePlayerModelPtr source = BattleController::PlayerModelGet(killer);
        battle.PlayerModel->ChangeHealth(-battle.PlayerModel->Health);
        battle.PlayerModel->State = PlayerGameState::Dead;
        battle.PlayerModel->RegisterDeath(source.get());
        battle.SendKillEvent(killer, battle.PlayerModel->ActorId, WeaponType::Assault);
    } else if (verb == "respawn") {
        battle.PlayerModel->PrepareForRound(false);
        battle.PlayerModel->State = PlayerGameState::None;
        battle.PlayerModel->UpdateIteration();
    } else if (verb == "end") {
        battle._debugRequestRoundEnd();
    } else if (verb == "exit") {
        // What the leave buttons of the battle screen do.
        battle.ExitBattle();
    } else if (verb == "call") {
        // What a peer could send on the battle's view: numbers go as ints, anything else as text.
        const std::string name = arguments.Word();
        std::vector<net::Value> values;
        const std::string rest = arguments.Rest();
        for (const std::string_view word : SplitWords(rest)) {
            if (const auto number = ParseInt(word)) {
                values.emplace_back(*number);
            } else {
                values.emplace_back(std::string(word));
            }
        }
        driver.GetWorld().Get<net::RoomNetwork>().Call(BattleController::kViewId, name, net::Target::All, values);
    } else {
        throw Error("battle start|enter|kill|die|respawn|end|exit|call");
    }
    return {};
}

DRIVER_STATE(Battle) {
    if (const auto& game = GameController::Existing()) {
        state["signed_in"] = GameController::IsInit;
        state["connection_lost"] = game->ConnectionLost && game->ConnectionLost->IsActive();
        state["no_connection"] = game->NoConnection && game->NoConnection->IsActive();
        if (game->Character) {
            const Character& character = *game->Character;
            state["account"] = {{"money", character.Money},
                                {"exp", character.Experience},
                                {"level", character.Level},
                                {"battles", character.TotalBattles}};
        }
    }
    if (!BattleController::Instance) return;
    const BattleController& battle = *BattleController::Instance;
    const net::RoomNetwork& network = driver.GetWorld().Get<net::RoomNetwork>();
    state["room_state"] = EnumName(battle.GetRoomState());
    state["player_state"] = EnumName(battle.State());
    state["master"] = network.IsMaster();
    state["time_left"] = battle.TimeLeft;
    state["room"] = BattleController::RoomId;
    state["round_start"] = battle.RoomStart();
    if (battle.PlayerModel) state["actor"] = battle.PlayerModel->ActorId;
    Json players = Json::array();
    for (const auto& [actor, model] : battle.PlayerModels) {
        if (!model) continue;
        Json record = RecordOf(*model);
        if (const Handle<Node> avatar = battle.AvatarNodeGet(actor)) {
            const Vector3 at = avatar->Position();
            record["position"] = {at.x, at.y, at.z};
        }
        players.push_back(std::move(record));
    }
    state["players"] = std::move(players);
    if (battle.Teams.Teams) {
        Json teams = Json::array();
        for (const BattleTeamModel& team : *battle.Teams.Teams) {
            teams.push_back({{"id", team.Id}, {"kills", team.TotalKills()}, {"victory_points", team.VictoryPoints()}});
        }
        state["teams"] = std::move(teams);
    }
    if (battle.LastResult) {
        const BattleResult& result = *battle.LastResult;
        state["result"] = {{"money_change", result.MoneyChange},
                           {"exp_change", result.ExpChange},
                           {"money", result.Money},
                           {"team_position", result.TeamPosition},
                           {"battle_money_reward", result.BattleMoneyReward},
                           {"level", result.Level},
                           {"level_change", result.LevelChange}};
    }
}

}  // namespace tarnwick::drive
