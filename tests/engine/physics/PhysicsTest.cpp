/*
 * Checks ray and sphere queries, trigger and collision callbacks, and bodies that are fast or
 * bounce. Make builds a node from markup and then moves it into place; a Recorder on such a node
 * turns the callbacks it gets into short texts, which a test takes and compares in order. Fixed
 * geometry comes from the arena and answers under the node name "map".
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Arena.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/RigidBody.h"

namespace tarnwick::physics {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Recorder : public Component, public ContactListener {
public:
    // Hands over what was heard and leaves the list empty, so the next check sees only what came
    // after this one.
    std::vector<std::string> Take() { return std::exchange(_heard, {}); }
    int Stays = 0;
    Vector3 LastContact{0};

private:
    void OnTriggerEnter(Collider& other) override { _heard.push_back("enter " + other.GetNode().Name); }
    void OnTriggerStay(Collider&) override { ++Stays; }
    void OnTriggerExit(Collider& other) override { _heard.push_back("exit " + other.GetNode().Name); }
    void OnCollisionEnter(const Hit& hit) override {
        _heard.push_back("hit " + hit.Collider->GetNode().Name);
        // The recorder's own position at the moment of contact, kept because the body may have
        // moved on by the time a test looks.
        LastContact = GetNode().Position();
    }

    std::vector<std::string> _heard;
};

std::vector<std::string> Names(const std::vector<Hit>& hits) {
    std::vector<std::string> names;
    names.reserve(hits.size());
    for (const Hit& hit : hits) names.push_back(hit.Collider->GetNode().Name);
    return names;
}

struct PhysicsTest : testing::Test {
    Node& Make(const std::string& name, Vector3 position, const std::string& components) {
        Node& node = World.Make(fmt::format(R"(<node name="{}">{}</node>)", name, components));
        node.SetPosition(position);
        return node;
    }

    TestWorld World;
    // Initialised from World, so it has to stay below it.
    Physics& Space = World.Get<Physics>();
    Arena Map;
};

TEST_F(PhysicsTest, RaysFindSolidsNearestFirstAndTriggersOnRequest) {
    Map.Box({-5, 0, 60}, {5, 5, 61});
    Map.Build(World);
    Make("ball", {0, 1, 20}, "<SphereCollider/>");
    Make("pill", {0, 1, 10}, "<CapsuleCollider/>");
    Make("zone", {0, 1, 5}, R"(<BoxCollider IsTrigger="true"/>)");
    // The ray starts inside this box, which is absent from the results below: a ray doesn't hit
    // what it starts in.
    Make("around", {0, 1, 0}, "<BoxCollider/>");

    // The direction has length 3, yet distances count in metres and not in multiples of it: the
    // wall at z = 60 is reported at 60.
    const Ray ray{{0, 1, 0}, {0, 0, 3}};
    EXPECT_THAT(Names(Space.RaycastAll(ray)), ElementsAre("pill", "ball", "map"));
    // The limit of 15 leaves out the ball at 20, and asking for triggers brings in the zone at 5.
    EXPECT_THAT(Names(Space.RaycastAll(ray, 15, {}, Triggers::Hit)), ElementsAre("zone", "pill"));
    const Hit wall = Space.Raycast(ray, kUnlimited, LayerMask::Of({"map"})).value();
    EXPECT_NEAR(wall.Distance, 60, 1e-3f);
    EXPECT_LT(glm::distance(wall.Point, {0, 1, 60}) + glm::distance(wall.Normal, -kForward), 1e-3f);
    // An origin that isn't a number and a line without length both give no hit, and no error.
    EXPECT_FALSE(Space.Raycast({{NAN, 1, 0}}));
    EXPECT_FALSE(Space.Linecast({0, 1, 2}, {0, 1, 2}));
}

TEST_F(PhysicsTest, AColliderOnABoneIsHitWhereTheBoneIsNow) {
    Node& figure = World.Make(R"(<node name="figure"><node name="arm"><BoxCollider Center="1 0 0" Size="2 0.2 0.2"/>
                                 </node></node>)");
    // The arm reaches from x = 0 to 2, so the first ray meets it as it lies. Turned upwards it
    // reaches only y = 2, below the second ray at 3.9, until the doubled scale takes it to 4.
    const Ray beside{{1.9f, 0, -5}}, above{{0, 3.9f, -5}};
    EXPECT_TRUE(Space.Raycast(beside));
    figure.Get("arm").SetLocalEulerAngles({0, 0, 90});
    EXPECT_FALSE(Space.Raycast(beside) || Space.Raycast(above));
    figure.SetLocalScale(Vector3(2));
    EXPECT_TRUE(Space.Raycast(above));
    figure.SetActive(false);
    EXPECT_FALSE(Space.Raycast(above));
}

TEST_F(PhysicsTest, ASphereSweepIncludesWhatItStartsIn) {
    // This box lies below the start, against the direction of the sweep, but its top is within the
    // sphere's radius of 2.
    Make("behind", {0, -2.3f, 0}, "<BoxCollider/>");
    Make("ahead", {2.3f, 30, 0}, "<BoxCollider/>");
    // Its centre is 2.7 from the path, where that of the box ahead is 2.3: just beyond the radius
    // of 2 plus half a box.
    Make("aside", {2.7f, 10, 0}, "<BoxCollider/>");
    EXPECT_THAT(Names(Space.SphereCastAll({Vector3(0), kUp}, 2)), ElementsAre("behind", "ahead"));
    EXPECT_THAT(Names(Space.SphereCastAll({Vector3(0), kUp}, 2, 5)), ElementsAre("behind"));
}

TEST_F(PhysicsTest, TriggersNoticeCharactersAndKinematicBodies) {
    Node& zone = Make("zone", Vector3(0), R"(<BoxCollider IsTrigger="true" Size="100"/>)");
    Recorder& heard = zone.AddComponent<Recorder>();
    // A plain collider without a body lies in the zone all the time. The exact lists below would
    // fail if it set off the trigger.
    Make("scenery", Vector3(0), "<BoxCollider/>");
    for (const auto* body : {"<CharacterBody/>", R"(<RigidBody IsKinematic="true"/><CapsuleCollider/>)"}) {
        Node& visitor = Make("visitor", {3, 0, 0}, body);
        Recorder& visitorHeard = visitor.AddComponent<Recorder>();
        World.RunFor(0.1);
        EXPECT_THAT(heard.Take(), ElementsAre("enter visitor"));
        // Both sides have to hear equally many stays. The zone's count is set back, as the zone
        // serves both rounds while each visitor is new.
        EXPECT_EQ(std::exchange(heard.Stays, 0), visitorHeard.Stays);
        EXPECT_GE(visitorHeard.Stays, 4);

        visitor.Require<Collider>().SetEnabled(false);
        World.RunFor(0.1);
        // Disabling the collider inside the zone sends no exit, and enabling it again sends a
        // second enter. That is why the visitor ends up with two enters and one exit.
        EXPECT_THAT(heard.Take(), IsEmpty());
        visitor.Require<Collider>().SetEnabled(true);
        World.RunFor(0.1);
        // The zone is 100 wide and ends at 50, so this is just outside.
        visitor.SetPosition({51, 0, 0});
        World.RunFor(0.1);
        EXPECT_THAT(heard.Take(), ElementsAre("enter visitor", "exit visitor"));
        EXPECT_THAT(visitorHeard.Take(), ElementsAre("enter zone", "enter zone", "exit zone"));
        heard.Stays = 0;
    }
    EXPECT_TRUE(zone.Require<Collider>().Contains({49, 0, 0}));
    EXPECT_FALSE(zone.Require<Collider>().Contains({0, 51, 0}));
}

TEST_F(PhysicsTest, AFastBodyDoesNotPassAThinWall) {
    Map.Box({-5, 0, 50}, {5, 5, 50.01f});
    Map.Build(World);
    Node& shell = Make("shell", {0, 2, 0}, R"(<RigidBody UseGravity="false"/><SphereCollider Radius="0.05"/>)");
    Recorder& heard = shell.AddComponent<Recorder>();
    // At this speed the shell covers 6 m in a sixtieth of a second, while the wall is 1 cm thick.
    // Looking only at where it stands after each step would miss the wall.
    shell.Require<RigidBody>().Velocity = kForward * 360.0f;
    World.RunFor(1);
    EXPECT_THAT(heard.Take(), ElementsAre("hit map"));
    // The centre stops 0.06 before the wall's face at 50: the radius of 0.05 and a gap of about a
    // centimetre.
    EXPECT_NEAR(heard.LastContact.z, 49.94f, 0.01f);
    EXPECT_LT(shell.Position().z, 50);
}

TEST_F(PhysicsTest, AFastBodyStopsAtAThinWallFromAnySideAndOfAnyKind) {
    // A 2 cm wall at z = 30 across the whole arena: part of the map, or a collider of its own.
    Map.Build(World);
    // The centre at 30.01 and a thickness of 0.02 put the front face at z = 30, the same place as
    // the map's wall in the second round.
    Node& slab = Make("slab", {0, 3, 30.01f}, R"(<BoxCollider Size="200 6 0.02"/>)");
    for (const bool isMap : {false, true}) {
        slab.SetActive(!isMap);
        if (isMap) {
            Map.Box({-100, 0, 30}, {100, 6, 30.02f});
            // The old map node goes before the new one is built, so there is one map collider,
            // made after the wall was added to the geometry.
            World.Root().Get("map").DestroyNow();
            Map.Build(World);
        }
        // Even at 70 degrees the path meets the wall: it arrives at x = 30 * tan(70°), about 82,
        // and the wall reaches to 100.
        for (const float angle : {0.0f, 35.0f, 70.0f}) {
            SCOPED_TRACE(fmt::format("{} at {} degrees", isMap ? "map" : "collider", angle));
            Node& shell = Make("shell", {0, 2, 0}, R"(<RigidBody UseGravity="false"/><SphereCollider Radius="0.04"/>)");
            Recorder& heard = shell.AddComponent<Recorder>();
            shell.Require<RigidBody>().Velocity = Euler(0, angle, 0) * kForward * 360.0f;
            World.RunFor(0.6);
            EXPECT_THAT(heard.Take(), ElementsAre(isMap ? "hit map" : "hit slab"));
            EXPECT_LT(shell.Position().z, 30);
            // Removed at once, so that the next shell doesn't start inside this one.
            shell.DestroyNow();
        }
    }
}

TEST_F(PhysicsTest, ABodyBouncesLowerEachTimeAndComesToRest) {
    Map.Build(World);
    Node& ball = Make("ball", {0, 4.1f, 0}, R"(<RigidBody/><SphereCollider Radius="0.1" Bounciness="0.5"/>)");
    Recorder& heard = ball.AddComponent<Recorder>();
    RigidBody& body = ball.Require<RigidBody>();
    body.Velocity = kForward * 3.0f;
    // Take empties the list as it is asked, so the first landing ends this wait. The next wait
    // ends when the ball, on its way up from that bounce, begins to fall again.
    ASSERT_TRUE(World.RunUntil([&] { return !heard.Take().empty(); }));
    ASSERT_TRUE(World.RunUntil([&] { return body.Velocity.y < 0; }));
    // The ball's underside drops 4 m. Half the speed comes back, which means a quarter of the
    // height: 1 m, plus the radius of 0.1.
    EXPECT_NEAR(ball.Position().y, 1.1f, 0.15f);
    // A solid ball that slides without spin keeps 5/7 of its speed once friction has it rolling,
    // here about 2.14 of 3.
    EXPECT_NEAR(body.Velocity.z, 3.0f * 5 / 7, 0.05f);

    body.Drag = body.AngularDrag = 2;
    World.RunFor(4);
    // Drops the contacts of the remaining bounces, so the last check covers only the second in
    // which the ball lies still.
    heard.Take();
    const Vector3 rest = ball.Position();
    World.RunFor(1);
    EXPECT_LT(glm::distance(ball.Position(), rest), 1e-4f);
    EXPECT_NEAR(rest.y, 0.11f, 0.006f);
    EXPECT_THAT(heard.Take(), IsEmpty());
}

}  // namespace
}  // namespace tarnwick::physics
