#pragma once

namespace tarnwick {

/// How walking, firing and being hit tilt and narrow the local player's view. Angles are degrees, times game time.
class CameraRoll {
public:
    struct Frame {
        double Time = 0;
        float DeltaTime = 0;
        bool IsMoving = false;
        /// When IsMoving last changed.
        double MovingChangedTime = 0;
        /// The share of the walk speed that goes to the right, -1..1.
        float Strafe = 0;
        /// Whether the weapon is one whose fire rolls the view.
        bool HasFireRoll = false;
        bool IsShooting = false;
    };

    /// Returns the roll.
    float Advance(const Frame& frame);
    /// What sustained fire takes off the field of view.
    float Narrowing() const { return cameraFovShooting; }

    void OnHit(double time);
    void OnSniperShot(double time) { timeSniperShot = time; }
    void OnWeaponChanged() { cameraZrotationShooting = cameraFovShooting = 0; }

private:
    static constexpr double kLongAgo = -100;

    void advanceWalk(const Frame& frame);
    void advanceFire(const Frame& frame);
    float sniperRoll(double time);

    float cameraZrotationMoving = 0;
    float cameraZrotationShooting = 0;
    float cameraFovShooting = 0;
    float cameraZrotationHit = 0;
    double timeHit = kLongAgo;
    double timeSniperShot = kLongAgo;
    float angleSniperZ = 0;
};

}  // namespace tarnwick
