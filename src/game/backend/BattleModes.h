/// What a battle is played on and how: maps and modes from the game data, and the backend's room counters.
#pragma once

#include <functional>
#include <map>

#include "game/backend/Enums.h"

namespace tarnwick {

class FieldVisitor;
class Map;

struct BattleModeExtension {
    static bool IsTeamMode(BattleMode mode);
    static bool IsTeamModeNotDuel(BattleMode mode);
    /// The mode's number in the game data, from 1; -1 for a placeholder.
    static int ToId(BattleMode mode);
};

struct MapInfo {
    std::string ID;
    std::string File;  ///< Names the scene and its bundle.
    int Players = 0;
    bool IsRandom = false;
    std::vector<BattleMode> AllowedModes;
    int FarClipPlane = 0;
    std::string Clear;  ///< "skybox", or a colour.

    /// Stands for any map.
    static const MapInfo& Random();
    /// Fills the record from a child of the "world" section. False when the map allows no mode.
    bool Load(const Map& pData);
};

struct BattleModeInfo {
    static constexpr int RewardCoin = 1;
    static constexpr int RewardKey = 0;
    static constexpr int RewardExp = 1;

    BattleMode Mode{};
    int DurationSeconds = 0;
    int MaxPlayers = 0;
    bool IsEnabled = false;

    /// Team, Deathmatch, Survival, CaptureFlag, CapturePoint, Duel and twice InProgress; empty before InitItems.
    static std::vector<BattleModeInfo> Modes;
    /// Turns a locale key into its text. The game sets it, since this module also serves the host.
    static std::function<std::string(const std::string& key)> Localize;

    /// Sets Modes from the "mode" section. Throws, and leaves Modes alone, when a real mode is missing.
    static void InitItems(const Map& map);
    /// The list that InitItems would set.
    static std::vector<BattleModeInfo> ReadItems(const Map& map);
    /// The entry of Modes for a mode. Throws when there is none.
    static const BattleModeInfo& Get(BattleMode mode);

    void Load(const Map& data);
    bool IsTeamMode() const { return BattleModeExtension::IsTeamMode(Mode); }
    bool IsTeamModeNotDuel() const { return BattleModeExtension::IsTeamModeNotDuel(Mode); }
    std::string LocalizedName() const;
    std::string LocalizedDescription() const;
};

struct RoomsState {
    struct ModeState {
        bool IsAvailable = false;
        int RoomsCount = 0;
        int PlayersCount = 0;
        int FriendsCount = 0;

        void Fields(FieldVisitor& field);
    };

    std::map<BattleMode, ModeState> State;

    void Fields(FieldVisitor& field);
};

}  // namespace tarnwick
