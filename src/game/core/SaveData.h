#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "game/locale/Languages.h"

namespace tarnwick {

class FieldVisitor;

/// The sign-in record, kept in the file "save".
struct SaveData {
    static constexpr std::string_view TypeName = "SaveData";

    /// Empty before the first sign-in.
    std::string Uid;
    std::optional<std::string> Token;
    bool NotFirstRun = false;
    bool PrivacyShown = false;

    void Fields(FieldVisitor& field);
};

/// The player's preferences, kept in the file "settings".
struct Settings {
    static constexpr std::string_view TypeName = "Settings";

    struct XYZ {
        XYZ(Vector3 vector = {}) : x(vector.x), y(vector.y), z(vector.z) {}
        operator Vector3() const { return {x, y, z}; }
        float x, y, z;

        void Fields(FieldVisitor& field);
    };

    bool ChatEnabled = true;
    bool GameMessagesEnabled = true;
    bool PushEnabled = true;
    bool MusicEnabled = true;
    bool SoundEnabled = true;
    float Volume = 1;
    bool Fps60 = true;
    bool FpsAuto = true;
    std::optional<std::string> LobbyTheme;
    bool InvertCamera = false;
    float Sensitivity = 0.5f;
    Langs Lang = Langs::EN;
    float ControlsScale = 1;
    float ControlsAlpha = 1;
    bool ShowTutorialOnStartUp = true;
    /// Of the touch controls, by name.
    std::map<std::string, XYZ> ControlsPositions;

    /// What the settings' sliders and the camera's keys can give.
    static constexpr float kLeastSensitivity = 0.05f, kMostSensitivity = 1.5f;
    static constexpr float kLeastControlsScale = 0.5f, kMostControlsScale = 1.5f;
    static constexpr float kLeastControlsAlpha = 0.2f;

    void Fields(FieldVisitor& field);
    /// Brings each number to the nearest that the settings could have given, and one that is not a number to its
    /// default: a file of an older build, or one edited by hand, would otherwise shrink the touch controls to
    /// nothing or spin the view at a touch, at every start.
    void KeepWithinBounds();
};

}  // namespace tarnwick
