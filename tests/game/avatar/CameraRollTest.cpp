/*
 * Checks the camera roll over simulated time: the roll and narrowing of sustained fire, the short
 * rolls of a hit and a sniper shot, the sway of walking and the lean of strafing. A test sets
 * flags in the Roller's frame, reports events with the frame's current time, runs on and looks at
 * the roll of the last step. State carries over between runs, so their order within a test
 * matters.
 */
#include "game/avatar/CameraRoll.h"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarnwick {
namespace {

/// Runs the roll frame by frame, at a fixed rate, with the walk flags held as set.
struct Roller {
    CameraRoll Roll;
    CameraRoll::Frame Frame{.Time = 100, .DeltaTime = 1.0f / 60};

    float RunFor(double seconds) {
        float roll = 0;
        // The nanosecond taken off keeps a rounding error from adding a frame when the last step
        // should land on the end.
        for (double end = Frame.Time + seconds - 1e-9; Frame.Time < end;) {
            // The clock moves first, so an event reported at Frame.Time is one frame old when the
            // roll first sees it.
            Frame.Time += Frame.DeltaTime;
            roll = Roll.Advance(Frame);
        }
        return roll;
    }
};

TEST(CameraRollTest, SustainedFireRollsAndNarrowsToTheFullWithinThreeSecondsAndSettlesInHalfThat) {
    // The same spans at three frame rates show that the result depends on time, not on the number
    // of frames.
    for (const float rate : {30.0f, 60.0f, 144.0f}) {
        Roller roller;
        roller.Frame.DeltaTime = 1 / rate;
        roller.Frame.HasFireRoll = true;
        roller.Frame.IsShooting = true;
        // Half of the 3 s gives half of 7.5 and of 9. The next 1.6 s go past the end, to 3.1 s,
        // and so also show that both values stop there.
        EXPECT_NEAR(roller.RunFor(1.5), 3.75f, 0.1f) << rate;
        EXPECT_NEAR(roller.Roll.Narrowing(), 4.5f, 0.1f) << rate;
        EXPECT_NEAR(roller.RunFor(1.6), 7.5f, 1e-4f) << rate;
        EXPECT_NEAR(roller.Roll.Narrowing(), 9, 1e-4f) << rate;

        roller.Frame.IsShooting = false;
        EXPECT_NEAR(roller.RunFor(0.75), 3.75f, 0.15f) << rate;
        EXPECT_NEAR(roller.RunFor(0.8), 0, 1e-4f) << rate;
        EXPECT_FLOAT_EQ(roller.Roll.Narrowing(), 0) << rate;
    }
}

TEST(CameraRollTest, WeaponsWithoutFireRollKeepWhatTheyHadAndAChangeOfWeaponClearsIt) {
    Roller roller;
    roller.Frame.HasFireRoll = true;
    roller.Frame.IsShooting = true;
    roller.RunFor(1);
    roller.Frame.HasFireRoll = false;
    // One second of fire has built up about a third of the 9; without fire roll the release below
    // must not wind it down.
    const float kept = roller.Roll.Narrowing();
    EXPECT_GT(kept, 2);
    roller.Frame.IsShooting = false;
    roller.RunFor(1);
    EXPECT_FLOAT_EQ(roller.Roll.Narrowing(), kept);
    roller.Roll.OnWeaponChanged();
    EXPECT_FLOAT_EQ(roller.Roll.Narrowing(), 0);
    EXPECT_NEAR(roller.RunFor(0.1), 0, 1e-4f);
}

TEST(CameraRollTest, AHitRollsUpToFiveDegreesHoldsAndFades) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        Roller roller;
        roller.Roll.OnHit(roller.Frame.Time);
        const float first = roller.RunFor(1.0 / 60);
        EXPECT_LE(std::abs(first), 5);
        EXPECT_FLOAT_EQ(roller.RunFor(0.65), first);  // Held.
        // Counted from the hit, the runs end at about 0.67 s, still held, at 1.17 s and at 1.47 s.
        EXPECT_LT(std::abs(roller.RunFor(0.5)), std::abs(first) + 1e-4f);
        EXPECT_NEAR(roller.RunFor(0.3), 0, 1e-4f);  // Gone 1.4 s after the hit.
    }
}

TEST(CameraRollTest, ARifleShotRollsWithinTwoDegreesInATenthAndBackInAFurtherHundredAndFiftyMilliseconds) {
    Roller roller;
    roller.Roll.OnSniperShot(roller.Frame.Time);
    float peak = 0;
    for (int frame = 0; frame < 6; ++frame) peak = roller.RunFor(1.0 / 60);
    EXPECT_GT(std::abs(peak), 0);
    EXPECT_LE(std::abs(peak), 2);
    EXPECT_NEAR(roller.RunFor(0.16), 0, 1e-4f);
    EXPECT_FLOAT_EQ(roller.RunFor(1), 0);
}

TEST(CameraRollTest, WalkingSwaysAndStrafingLeansAgainstTheSide) {
    Roller roller;
    roller.Frame.IsMoving = true;
    roller.Frame.MovingChangedTime = roller.Frame.Time;
    // A quarter period of four times 0.3 s reaches the full 0.8 degrees.
    EXPECT_NEAR(roller.RunFor(0.3), 0.8f, 0.01f);
    // The runs add up to 0.9 s, three quarters of the 1.2 s period, where the sway is at its other
    // extreme.
    EXPECT_NEAR(roller.RunFor(0.6), -0.8f, 0.01f);

    roller.Frame.IsMoving = false;
    roller.Frame.MovingChangedTime = roller.Frame.Time;
    EXPECT_LT(std::abs(roller.RunFor(0.3)), 0.1f);

    roller.Frame.Strafe = 1;
    EXPECT_NEAR(roller.RunFor(0.1), -1.5f, 0.1f);
    roller.Frame.Strafe = -1;
    EXPECT_NEAR(roller.RunFor(0.1), 1.5f, 0.1f);
}

}  // namespace
}  // namespace tarnwick
