/*
 * Stores records as JSON files in the profile's folder and reads them back. The Fields tables name
 * what is stored, and the same table serves both directions. Saving goes through Encode to an
 * atomic write, loading through ReadFile to Decode. Encode and Decode throw, while Write and Read
 * turn failures into log lines, so a Profile must exist in the current world but its absence is
 * only logged.
 */
#include "game/core/SaveData.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Paths.h"
#include "game/backend/RecordJson.h"
#include "game/core/Profile.h"
#include "game/core/SaveDataManager.h"

namespace tarnwick {
namespace fs = std::filesystem;

void SaveData::Fields(FieldVisitor& field) {
    field("Uid", Uid);
    field("Token", Token);
    field("NotFirstRun", NotFirstRun);
    field("PrivacyShown", PrivacyShown);
}

void Settings::XYZ::Fields(FieldVisitor& field) {
    field("x", x);
    field("y", y);
    field("z", z);
}

// A member left out of this table is not saved. The strings are the keys in the file, so renaming
// one cuts it off from files already written.
void Settings::Fields(FieldVisitor& field) {
    field("ChatEnabled", ChatEnabled);
    field("GameMessagesEnabled", GameMessagesEnabled);
    field("PushEnabled", PushEnabled);
    field("MusicEnabled", MusicEnabled);
    field("SoundEnabled", SoundEnabled);
    field("Volume", Volume);
    field("Fps60", Fps60);
    field("FpsAuto", FpsAuto);
    field("LobbyTheme", LobbyTheme);
    field("InvertCamera", InvertCamera);
    field("Sensitivity", Sensitivity);
    field("Lang", Lang);
    field("ControlsScale", ControlsScale);
    field("ControlsAlpha", ControlsAlpha);
    field("ShowTutorialOnStartUp", ShowTutorialOnStartUp);
    field("ControlsPositions", ControlsPositions);
}

void Settings::KeepWithinBounds() {
    const Settings defaults;
    const auto bound = [](float& value, float fallback, float least, float most) {
        // An infinite value also takes the fallback. A Volume of 3 becomes 1, and a Sensitivity of
        // 0 becomes 0.05.
        value = std::isfinite(value) ? std::clamp(value, least, most) : fallback;
    };
    bound(Volume, defaults.Volume, 0, 1);
    bound(Sensitivity, defaults.Sensitivity, kLeastSensitivity, kMostSensitivity);
    bound(ControlsScale, defaults.ControlsScale, kLeastControlsScale, kMostControlsScale);
    bound(ControlsAlpha, defaults.ControlsAlpha, kLeastControlsAlpha, 1);
}

void SaveDataManager::PlatformSafeMessage(const std::string& message) {
    Log::Info("{}", message);
}

fs::path SaveDataManager::PathOf(const std::string& postfix) {
    return World::Current().Get<Profile>().Folder() / AppId / postfix;
}

std::string SaveDataManager::Encode(std::string_view typeName, MemberRef data) {
    // The type name wraps the record, as in {"Settings": {...}}, and Decode looks for it. dump
    // throws on text that is not UTF-8.
    return nlohmann::json{{typeName, WriteJsonTree(data)}}.dump(2) + '\n';
}

void SaveDataManager::Decode(std::string_view typeName, MemberRef data, std::string_view bytes) {
    const nlohmann::json file = ParseJson(bytes);
    const auto record = file.find(typeName);
    if (record == file.end() || !record->is_object()) throw Error("It holds no {}", typeName);
    ReadJsonTree(*record, data);
}

void SaveDataManager::Write(std::string_view typeName, MemberRef data, const std::string& postfix) {
    try {
        // Encoding finishes before the file is touched, so a record that cannot be encoded leaves
        // the old file as it was.
        WriteFileAtomically(PathOf(postfix), Encode(typeName, data));
    } catch (const std::exception& error) {
        PlatformSafeMessage(std::string("Failed to Save: ") + error.what());
    }
}

bool SaveDataManager::Read(std::string_view typeName, MemberRef data, const std::string& postfix) {
    // Declared outside the try because the handler needs it for the copy. If PathOf itself fails,
    // it is empty and the copy fails quietly.
    fs::path path;
    try {
        path = PathOf(postfix);
        if (!fs::exists(path)) return false;
        Decode(typeName, data, ReadFile(path));
        return true;
    } catch (const std::exception& error) {
        PlatformSafeMessage(std::string("Failed to Load: ") + error.what());
        std::error_code ignored;
        fs::copy_file(path, path.string() + ".unreadable", fs::copy_options::overwrite_existing, ignored);
        // The record may be half filled by now, so Load drops it on false and returns a fresh one.
        return false;
    }
}

}  // namespace tarnwick
