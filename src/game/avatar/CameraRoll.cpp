/*
 * Keeps the separate parts of the view's roll and adds them up once per frame in Advance. Hits and
 * sniper shots only record their time, and for a hit a random roll, which the next Advance works
 * from. The fading parts start from what the previous frame left, so the state must persist
 * between calls.
 */
#include "game/avatar/CameraRoll.h"

#include <algorithm>
#include <numbers>

#include "engine/base/Math.h"
#include "game/core/Consts.h"

namespace tarnwick {

float CameraRoll::Advance(const Frame& frame) {
    advanceWalk(frame);
    // Strafe is moved from -1..1 to 0..1 first, so 0 becomes 0.5 and gives no roll.
    const float strafe = Lerp(-Consts::TWK22_v2(), Consts::TWK22_v2(), (frame.Strafe + 1) / 2);
    advanceFire(frame);

    const auto sinceHit = static_cast<float>(frame.Time - timeHit);
    if (sinceHit > Consts::TWK22_t3()) {
        cameraZrotationHit = Lerp(cameraZrotationHit, 0, (sinceHit - Consts::TWK22_t3()) / Consts::TWK22_t4());
    }
    return sniperRoll(frame.Time) + (cameraZrotationMoving - strafe + cameraZrotationShooting + cameraZrotationHit);
}

void CameraRoll::advanceWalk(const Frame& frame) {
    const float time = Consts::TWK22_t1();
    const auto elapsed = static_cast<float>(frame.Time - frame.MovingChangedTime);
    if (frame.IsMoving) {
        // A sway with a period of four walk-roll times, for as long as the walk lasts.
        cameraZrotationMoving = std::sin(elapsed / time * std::numbers::pi_v<float> / 2) * Consts::TWK22_v1();
    } else {
        cameraZrotationMoving = Lerp(cameraZrotationMoving, 0, Clamp01(time - elapsed));
    }
}

void CameraRoll::advanceFire(const Frame& frame) {
    // What has built up stays as it is here rather than fading; OnWeaponChanged is what clears it.
    if (!frame.HasFireRoll) return;
    const float roll = Consts::TWK22_v3(), narrowing = Consts::TWK22_v4();
    const float share = frame.DeltaTime / Consts::TWK22_t2();
    if (frame.IsShooting) {
        // If TWK22_t2 were 0.5, a frame of 0.05 would add a tenth of the full roll, up to the cap.
        cameraZrotationShooting = std::min(roll, cameraZrotationShooting + roll * share);
        cameraFovShooting = std::min(narrowing, cameraFovShooting + narrowing * share);
    } else {
        // It settles twice as fast as it builds up.
        cameraZrotationShooting = std::max(0.0f, cameraZrotationShooting - 2 * roll * share);
        cameraFovShooting = std::max(0.0f, cameraFovShooting - 2 * narrowing * share);
    }
}

void CameraRoll::OnHit(double time) {
    timeHit = time;
    cameraZrotationHit = Random::Range(-Consts::TWK22_v5(), Consts::TWK22_v5());
}

float CameraRoll::sniperRoll(double time) {
    const auto since = static_cast<float>(time - timeSniperShot);
    const float rise = Consts::TWK45_t1(), fall = Consts::TWK45_t2();
    if (since <= rise) {
        // Zero means that no angle is drawn yet. A shot during the previous one's rise or fall
        // keeps the angle in use.
        if (angleSniperZ == 0) angleSniperZ = Random::Range(-Consts::TWK45_v1(), Consts::TWK45_v1());
        return Lerp(0, angleSniperZ, since / rise);
    }
    // With a rise of 0.1 and a fall of 0.4, the roll is half gone 0.3 after the shot.
    if (since <= rise + fall) return Lerp(angleSniperZ, 0, (since - rise) / fall);
    angleSniperZ = 0;
    return 0;
}

}  // namespace tarnwick
