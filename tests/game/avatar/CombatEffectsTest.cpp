/*
 * Covers three separate pieces of the combat display: the angle of the hit marker, the floating
 * damage number and the camera settings read from JSON. The marker test calls a static function
 * with points and a screen size. The damage number tests share a fixture with one number in a
 * world and step its time to see it add up, rise and go. The settings test fills a static
 * dictionary and looks its entries up by camera kind.
 */
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "game/avatar/CameraSettings.h"
#include "game/avatar/DamageText.h"
#include "game/avatar/PlayerMarkerController.h"
#include "game/backend/Map.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

TEST(HitMarkerTest, PointsFromTheMiddleOfTheScreenAndMirrorsWhatIsBehind) {
    const glm::ivec2 screen{1281, 721};  // Halves are whole numbers: 640, 360.
    struct Case {
        Vector3 Point;
        float Roll;
    };
    // Rolls are in degrees, zero for straight up and positive to the left. {900, 620} lies 260
    // right and 260 above the middle, which gives -45. Straight down has to come out as -180,
    // since the comparison is between plain numbers and 180 would fail.
    for (const Case& c : {Case{{640, 600, 5}, 0}, Case{{640, 100, 5}, -180}, Case{{900, 360, 5}, -90},
                          Case{{300, 360, 5}, 90}, Case{{900, 620, 5}, -45},
                          // Behind the camera, left and right swap.
                          Case{{900, 360, -5}, 90}, Case{{300, 360, -5}, -90}, Case{{640, 600, -5}, 0}}) {
        EXPECT_NEAR(PlayerMarkerController::RollTowards(c.Point, screen), c.Roll, 1e-3f)
            << c.Point.x << ", " << c.Point.y << ", " << c.Point.z;
    }
}

// The order of the members matters: the plate is made in World, and Number is looked up on the
// plate.
struct DamageTextTest : testing::Test {
    TestWorld World{OpenTestContent()};
    Node& Plate = World.Make(R"(
        <node name="number"><CanvasGroup/><DamageText Duration="1" NormalColor="#FFFFFF" HeadshotColor="#FF0000" HealColor="#00FF00"
                                        Text="label" Image="icon"/>
          <node name="label"><Text/></node>
          <node name="icon"><Image/></node>
        </node>)");
    DamageText& Number = Plate.Require<DamageText>();

    Color Shown() const { return Number.Text->GetColor(); }
    bool ShowsIcon() const { return Number.Image->GetNode().IsActive(); }
};

TEST_F(DamageTextTest, AHealIsGreenWhateverTheFlagAndTheIconFollowsTheHeadshot) {
    // With both flags set the heal decides the colour and the headshot still decides the icon.
    Number.Init(25, true, true);
    EXPECT_EQ(Number.Text->GetText(), "25");
    EXPECT_EQ(Shown(), Number.HealColor);
    EXPECT_TRUE(ShowsIcon());

    Node& other = World.Instantiate(World.Parse(R"(
        <node name="number"><CanvasGroup/><DamageText Duration="1" NormalColor="#FFFFFF" HeadshotColor="#FF0000" Text="label"
                                        Image="icon"/>
          <node name="label"><Text/></node><node name="icon"><Image/></node>
        </node>)"));
    DamageText& plain = other.Require<DamageText>().Init(7, false, false);
    EXPECT_EQ(plain.Text->GetColor(), plain.NormalColor);
    EXPECT_FALSE(plain.Image->GetNode().IsActive());
}

TEST_F(DamageTextTest, AddsUpInTheFirstHalfOfItsLifeTurnsRedOnAHeadshotRisesAndGoes) {
    const float startY = Plate.LocalPosition().y;
    Number.Init(10, false, false);
    // The number lives for 1 s, so 0.2 s lies within the half in which damage can be added.
    World.RunFor(0.2);
    ASSERT_TRUE(Number.CanAddDamage);
    Number.AddDamage(15, true);
    Number.AddDamage(5, false);
    // 10 + 15 + 5 = 30; the last hit was no headshot, yet the colour of the earlier one stays.
    EXPECT_EQ(Number.Text->GetText(), "30");
    EXPECT_EQ(Shown(), Number.HeadshotColor);  // Never back.

    // Now 0.6 s old: past the half, and risen by about 60 units.
    World.RunFor(0.4);
    EXPECT_FALSE(Number.CanAddDamage);
    EXPECT_NEAR(Plate.LocalPosition().y - startY, 60, 3);
    // Plate is a bare reference and must not be used once its node is gone. A handle can still be
    // asked, here at 1.1 s, after the 1 s life has ended.
    const Handle<Node> plate(Plate);
    World.RunFor(0.5);
    EXPECT_FALSE(plate);
}

TEST(CameraSettingsTest, ParsesEachKindOfCameraAndALaterEntryWins) {
    // The section holds one table per entry.
    const Map data = *DataValue::FromJson(R"({
        "0": {"id": 1, "positionX": 0.1, "positionY": -0.2, "positionZ": 0.3, "rotationX": 1, "rotationY": 2,
         "rotationZ": 3, "sceneFOV": 50, "worldFOV": 65},
        "1": {"id": 3, "positionX": 0, "positionY": 0, "positionZ": 0, "rotationX": 0, "rotationY": 0, "rotationZ": 0,
         "sceneFOV": 40, "worldFOV": 60},
        "2": {"id": 3, "positionX": 0, "positionY": 0, "positionZ": 0, "rotationX": 0, "rotationY": 0, "rotationZ": 0,
         "sceneFOV": 45, "worldFOV": 70}})")
                          .As<TablePtr>();
    CameraSettings::Parse(data);
    // Three entries leave two, because id 3 occurs twice; the later one gives the world view of 70
    // instead of 60.
    EXPECT_EQ(CameraSettings::Dictionary.size(), 2);
    const CameraSettings& melee = CameraSettings::Of(ItemCamera::Melee);
    EXPECT_EQ(melee.Position, Vector3(0.1f, -0.2f, 0.3f));
    EXPECT_EQ(melee.EulerAngles, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(melee.FOV, 50);
    EXPECT_FLOAT_EQ(CameraSettings::Of(ItemCamera::Gun).FOVWorld, 70);
    // A kind without an entry throws instead of yielding a default.
    EXPECT_THROW(CameraSettings::Of(ItemCamera::Pistol), Error);

    EXPECT_THROW(CameraSettings::Parse(*DataValue::FromJson(R"({"0": {"id": 9}})").As<TablePtr>()), Error);
}

}  // namespace
}  // namespace tarnwick
