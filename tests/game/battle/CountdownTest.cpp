/*
 * Runs a three-second countdown in a small canvas and samples its two images at 0.25, 0.75, 2.75
 * and 3.15 s.
 */
#include "engine/widgets/Image.h"
#include "game/battle/CountdownController.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

TEST(Countdown, ShowsEachNumberThenLetsItFlyAndEndsAfterItsSeconds) {
    TestWorld world(OpenTestContent());
    world.Make(R"(<node name="canvas"><Canvas/>
        <node name="countdown">
          <Rect/>
          <CountdownController SecondsLeft="3" ShowDuration="0.5"
                               Sprites="fx_flash, fx_glow, fx_ring, fx_sparkle, fx_plus, fx_hit_arrow"/>
          <node name="Image first"><Rect/><Image/></node>
          <node name="Image"><Rect/><Image/></node>
        </node>
      </node>)");
    // A handle rather than a pointer, since the test ends by seeing it turn empty.
    const Handle<CountdownController> countdown = world.FindComponent<CountdownController>();
    ASSERT_TRUE(countdown);
    world.RunFor(0.25);
    Handle<widgets::Image> first = countdown->GetNode().Find("Image first")->GetComponent<widgets::Image>();
    Handle<widgets::Image> leaving = countdown->GetNode().Find("Image")->GetComponent<widgets::Image>();
    // The sprites go in pairs, last pair first: with 3 seconds left, index 4 is shown and index 5
    // flies.
    EXPECT_EQ(first->GetSprite()->Name, "fx_plus");
    EXPECT_FLOAT_EQ(leaving->GetColor().A, 0);
    // Now 0.75 s, past ShowDuration: the old number is flying while the next already stands.
    world.RunFor(0.5);
    EXPECT_EQ(leaving->GetSprite()->Name, "fx_hit_arrow");
    EXPECT_EQ(first->GetSprite()->Name, "fx_ring");
    world.RunFor(2);
    EXPECT_TRUE(countdown);
    EXPECT_EQ(first->GetColor().A, 0);
    world.RunFor(0.4);
    EXPECT_FALSE(countdown);
}

}  // namespace
}  // namespace tarnwick
