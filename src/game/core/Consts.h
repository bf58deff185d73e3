#pragma once

#include <map>
#include <string>

namespace tarnwick {

/// Gameplay numbers from the game data, each with the default that holds when the data lacks its key.
class Consts {
public:
    static inline std::map<std::string, float, std::less<>> Dict;

    // Metres a second.
    static float WalkSpeed() { return Get("WalkSpeed", 6); }
    static float WalkSpeedMobile() { return Get("WalkSpeedMobile", 6); }
    static float WalkSpeedHeavy() { return Get("WalkSpeedHeavy", 6); }
    static float PistolDispersionMobile() { return Get("PistolDispersionMobile", 0); }

    // The starter buff: for how many battles, and what it adds to the factors of damage dealt and taken.
    static int StartBuffDuration() { return GetWhole("StartBuffDuration", 0); }
    static float StartBuffDamage() { return Get("StartBuffDamage", 0); }
    static float StartBuffArmor() { return Get("StartBuffArmor", 0); }

    // The least seconds between two footsteps.
    static float WalkAudioDelay() { return Get("WalkAudioDelay", 0.3f); }
    static float WalkAudioDelayHeavy() { return Get("WalkAudioDelayHeavy", 0.45f); }

    // The view's movements: t is seconds, v degrees.
    static float TWK22_t1() { return Get("TWK22_t1", 0.3f); }   ///< The walking sway's time scale.
    static float TWK22_v1() { return Get("TWK22_v1", 0.8f); }   ///< Its amplitude.
    static float TWK22_v2() { return Get("TWK22_v2", 1.5f); }   ///< Roll from sideways movement.
    static float TWK22_t2() { return Get("TWK22_t2", 3); }      ///< Build-up of the firing roll and zoom.
    static float TWK22_v3() { return Get("TWK22_v3", 7.5f); }   ///< The firing roll.
    static float TWK22_v4() { return Get("TWK22_v4", 9); }      ///< The firing zoom.
    static float TWK22_t3() { return Get("TWK22_t3", 0.7f); }   ///< Until the roll from a hit fades.
    static float TWK22_t4() { return Get("TWK22_t4", 0.7f); }   ///< Its fading.
    static float TWK22_v5() { return Get("TWK22_v5", 5); }      ///< The roll from a hit.
    static float TWK45_v1() { return Get("TWK44_v1", 2); }      ///< A sniper shot's roll; the data spells it so.
    static float TWK45_t1() { return Get("TWK45_t1", 0.1f); }   ///< Its rise.
    static float TWK45_t2() { return Get("TWK45_t2", 0.15f); }  ///< Its fading.

    static int CapturePointVictoryPoints() { return GetWhole("CapturePointVictoryPoints", 3000); }

private:
    static float Get(std::string_view key, float fallback);
    static int GetWhole(std::string_view key, float fallback);
};

}  // namespace tarnwick
