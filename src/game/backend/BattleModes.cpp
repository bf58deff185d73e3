/*
 * Turns the game data's maps and modes into records and answers questions about modes. The numbers
 * from ToId link the two: a map lists its allowed modes as flags by position, and MapInfo::Load
 * uses the numbers to find them. InitItems must run before Get, which searches the shared list
 * Modes. Names and descriptions go through the Localize hook.
 */
#include "game/backend/BattleModes.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "game/backend/Map.h"
#include "game/backend/Record.h"

namespace tarnwick {

namespace {

std::string Localized(const std::string& key) {
    // Without a hook, texts still come back, as a visible placeholder.
    return BattleModeInfo::Localize ? BattleModeInfo::Localize(key) : "???";
}

}  // namespace

bool BattleModeExtension::IsTeamMode(BattleMode mode) {
    return IsTeamModeNotDuel(mode) || mode == BattleMode::Duel;
}

bool BattleModeExtension::IsTeamModeNotDuel(BattleMode mode) {
    return mode == BattleMode::Team || mode == BattleMode::CaptureFlag || mode == BattleMode::CapturePoint;
}

int BattleModeExtension::ToId(BattleMode mode) {
    switch (mode) {
        case BattleMode::Deathmatch: return 1;
        case BattleMode::Team: return 2;
        case BattleMode::CapturePoint: return 3;
        case BattleMode::Duel: return 4;
        case BattleMode::CaptureFlag: return 5;
        default: return -1;
    }
}

const MapInfo& MapInfo::Random() {
    // Built on the first call and shared from then on; its AllowedModes stays empty.
    static const MapInfo random{.ID = "map_random", .IsRandom = true};
    return random;
}

bool MapInfo::Load(const Map& pData) {
    ID = pData.Value<std::string>("id");
    File = pData.Value<std::string>("file");
    Players = pData.Value<int>("players");
    FarClipPlane = pData.Value<int>("clip_far");
    Clear = pData.Value<std::string>("clear");

    // Cleared first, so that loading a record again does not add modes twice.
    AllowedModes.clear();
    const ListPtr flags = pData.List("modes");
    if (!flags) return false;
    for (const BattleMode mode : EnumValues<BattleMode>()) {
        // Flags are ordered by mode number: 1, 0, 1 allows Deathmatch (1) and CapturePoint (3).
        // Placeholders get position -2 and are skipped, and a mode beyond the end of a short list
        // is not allowed.
        const int position = BattleModeExtension::ToId(mode) - 1;
        if (position < 0 || position >= std::ssize(*flags)) continue;
        const DataValue& flag = (*flags)[position];
        if (flag.Kind() != DataValue::Kinds::Integer) throw Error("The modes of the map {} are not integers", ID);
        if (flag.As<int>() == 1) AllowedModes.push_back(mode);
    }
    return !AllowedModes.empty();
}

std::vector<BattleModeInfo> BattleModeInfo::Modes;
std::function<std::string(const std::string&)> BattleModeInfo::Localize;

void BattleModeInfo::InitItems(const Map& map) {
    // The whole list is built before the assignment, so a throw leaves the old one in place. A
    // successful call invalidates references that Get returned earlier.
    Modes = ReadItems(map);
}

std::vector<BattleModeInfo> BattleModeInfo::ReadItems(const Map& map) {
    std::map<BattleMode, BattleModeInfo> loaded;
    for (const Map& item : map.Items()) {
        BattleModeInfo info{.IsEnabled = true};
        info.Load(item);
        // When the data names a mode twice, the later item wins.
        loaded[info.Mode] = info;
    }
    const auto real = [&loaded](BattleMode mode) {
        // Checked first because operator[] would quietly insert a blank entry.
        if (!loaded.contains(mode)) throw Error("The game data lacks the mode {}", EnumName(mode));
        return loaded[mode];
    };
    using enum BattleMode;
    // The order is fixed here, whatever the order in the data. Placeholders set nothing but Mode,
    // so they stay disabled.
    return {real(Team),         real(Deathmatch), {Survival},   real(CaptureFlag),
            real(CapturePoint), real(Duel),       {InProgress}, {InProgress}};
}

const BattleModeInfo& BattleModeInfo::Get(BattleMode mode) {
    // The first match is returned, which matters for InProgress, as it is listed twice.
    const auto info = std::ranges::find(Modes, mode, &BattleModeInfo::Mode);
    if (info == Modes.end()) throw Error("There is no mode {}", EnumName(mode));
    return *info;
}

// Leaves IsEnabled alone; ReadItems sets it beforehand.
void BattleModeInfo::Load(const Map& data) {
    Mode = ParseEnum<BattleMode>(data.Value<std::string>("name"));
    MaxPlayers = data.Value<int>("max_players");
    DurationSeconds = data.Value<int>("duration");
}

std::string BattleModeInfo::LocalizedName() const {
    return Localized("modename_" + EnumName(Mode));
}

std::string BattleModeInfo::LocalizedDescription() const {
    return Localized("modedescription_" + EnumName(Mode));
}

void RoomsState::ModeState::Fields(FieldVisitor& field) {
    field("IsAvailable", IsAvailable);
    field("RoomsCount", RoomsCount);
    field("PlayersCount", PlayersCount);
    field("FriendsCount", FriendsCount);
}

void RoomsState::Fields(FieldVisitor& field) {
    field("State", State);
}

}  // namespace tarnwick
