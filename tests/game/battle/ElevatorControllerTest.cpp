#include "game/battle/ElevatorController.h"

#include "engine/audio/Mixer.h"
#include "engine/input/Input.h"
#include "engine/physics/Arena.h"
#include "engine/physics/CharacterBody.h"
#include "engine/render/Camera.h"
#include "engine/room/TransformView.h"
#include "game/avatar/PlayerMove.h"
#include "game/battle/FakeAvatar.h"
#include "game/core/GameController.h"
#include "rooms/RoomTest.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

/// A shaft with floors at 0, 5 and 12 m; the cage starts at `start`.
struct Shaft {
    explicit Shaft(float start) {
        Node& node = World.Make(fmt::format(R"(<node name="elevator">
              <ElevatorController Cage="cage" Speed="0.3"/>
              <node name="cage" position="0 {} 0"><NetworkView/><ElevatorCageController/></node>
              <node name="low"><ElevatorFloorController/></node>
              <node name="middle" position="0 5 0"><ElevatorFloorController/></node>
              <node name="high" position="0 12 0"><ElevatorFloorController/></node>
            </node>)",
                                            start));
        Elevator = &node.Require<ElevatorController>();
        Avatar = &World.CreateNode("avatar").AddComponent<FakeAvatar>();
        World.RunFrames();
    }
    ElevatorCageController& Cage() const { return *Elevator->Cage; }
    float Height() const { return Cage().GetNode().Position().y; }
    ElevatorFloorController& Floor(std::string_view name) const {
        return Elevator->GetNode().Find(name)->Require<ElevatorFloorController>();
    }

    TestWorld World{OpenTestContent()};
    ElevatorController* Elevator = nullptr;
    FakeAvatar* Avatar = nullptr;
};

TEST(Elevator, ATouchedCageGoesToTheFloorFarthestInHeightTheFirstOnATie) {
    for (const auto& [start, target] :
         {std::pair{5.0f, "high"}, std::pair{0.0f, "high"}, std::pair{12.0f, "low"}, std::pair{6.0f, "low"}}) {
        Shaft shaft(start);
        EXPECT_EQ(shaft.Elevator->Floors().size(), 3u);
        EXPECT_EQ(shaft.Elevator->FarthestFloor()->GetNode().Name, target) << start;
        EXPECT_EQ(shaft.Elevator->FarthestFloor()->Elevator.Get(), shaft.Elevator);
    }
}

TEST(Elevator, ARideIsLinearTakesItsTimeAndIgnoresTouchesUntilItEnds) {
    Shaft shaft(0);
    shaft.Elevator->OnCageTriggered(*shaft.Avatar);
    ASSERT_TRUE(shaft.Cage().IsInMotion());
    shaft.World.RunFor(20);
    EXPECT_NEAR(shaft.Height(), 6, 0.05f);
    shaft.Elevator->OnFloorTriggered(*shaft.Avatar, shaft.Floor("low"));
    shaft.Elevator->OnCageTriggered(*shaft.Avatar);
    shaft.World.RunFor(19.8);
    EXPECT_TRUE(shaft.Cage().IsInMotion());
    EXPECT_NEAR(shaft.Height(), 11.95f, 0.05f);
    shaft.World.RunFor(0.4);
    EXPECT_FALSE(shaft.Cage().IsInMotion());
    EXPECT_FLOAT_EQ(shaft.Height(), 12);

    // A call at the floor where the cage stands moves nothing.
    shaft.Elevator->OnFloorTriggered(*shaft.Avatar, shaft.Floor("high"));
    EXPECT_FALSE(shaft.Cage().IsInMotion());
    shaft.Elevator->OnFloorTriggered(*shaft.Avatar, shaft.Floor("middle"));
    EXPECT_TRUE(shaft.Cage().IsInMotion());
    shaft.World.RunFor(23.5);
    EXPECT_FALSE(shaft.Cage().IsInMotion());
    EXPECT_FLOAT_EQ(shaft.Height(), 5);
}

/// A map's elevator as the compiler writes it, 4 m up to a landing to the north, and a walker who rides it.
struct ElevatorRide : testing::Test {
    void SetUp() override {
        World.Get<audio::Mixer>().SetOutput(audio::Loopback::Open());
        World.Instantiate(World.Content()->Get<Template>("sound_effects"));
        GameController::Instance().Settings.SoundEnabled = true;
        GameController::Instance().SavesLoaded = true;
        // The landing, and the wall of the shaft behind the cage on the lower level.
        Map.Box({-5, 0, 1.25f}, {5, 4, 10});
        Map.Build(World);
        Elevator = &World
                        .Make(R"(<node name="elevator" style="map_elevator" rise="4" middle="2" width="2.5"
                                       inner="2.2" view="500" door="-1.95" landing="1.95" speed="2"/>)")
                        .Require<ElevatorController>();
        Body = &World.CreateNode("player");
        Body->SetPosition({0, 0, -4});
        Body->AddComponent<physics::CharacterBody>();
        Body->AddComponent<FakeAvatar>();
        Node& view = Body->CreateChild("Main Camera");
        view.SetLocalPosition({0, 1.6f, 0});
        view.AddComponent<render::Camera>().IsMain = true;
        Body->AddComponent<PlayerMove>().Avatar.Walked = [](Vector3, bool) {};
        World.RunFor(0.5);
    }
    void Walk(float seconds) {
        World.Get<input::Input>().Feed(input::KeyEvent{input::Key::W, true});
        World.RunFor(seconds);
        World.Get<input::Input>().Feed(input::KeyEvent{input::Key::W, false});
        World.RunFor(0.1);
    }
    float CageHeight() const { return Elevator->Cage->GetNode().Position().y; }
    /// What the cage's own source plays, or its hum's.
    std::vector<std::string> Heard(bool hum = false) {
        std::vector<std::string> names;
        const Node& cage = Elevator->Cage->GetNode();
        const auto& source = (hum ? *cage.Find("hum") : cage).Require<audio::AudioSource>();
        for (const audio::ClipRef& clip : World.Get<audio::Mixer>().Playing(&source)) names.push_back(clip->Name);
        return names;
    }

    TestWorld World{OpenTestContent()};
    physics::Arena Map;
    ElevatorController* Elevator = nullptr;
    Node* Body = nullptr;
};

TEST_F(ElevatorRide, StepsOnTheCageRideUpWithItAndAreOffOnTheLandingWhoseDoorCallsItBack) {
    Walk(0.2);  // Into the call zone at the door, where the cage already is.
    EXPECT_FALSE(Elevator->Cage->IsInMotion());
    EXPECT_FLOAT_EQ(CageHeight(), 0);
    Walk(0.55);  // Onto the cage.
    ASSERT_TRUE(Elevator->Cage->IsInMotion());
    EXPECT_THAT(Heard(), testing::ElementsAre("lift_start"));
    World.RunFor(0.5);
    EXPECT_THAT(Heard(true), testing::ElementsAre("lift_hum"));
    EXPECT_GT(CageHeight(), 0.5f);
    EXPECT_LT(CageHeight(), 3.5f);
    EXPECT_NEAR(Body->Position().y, CageHeight(), 0.05f);
    World.RunFor(2);
    EXPECT_FALSE(Elevator->Cage->IsInMotion());
    EXPECT_THAT(Heard(), testing::Contains("lift_stop"));
    EXPECT_THAT(Heard(true), testing::IsEmpty());
    EXPECT_FLOAT_EQ(CageHeight(), 4);
    EXPECT_NEAR(Body->Position().y, 4, 0.05f);
    EXPECT_TRUE(Body->Require<physics::CharacterBody>().IsGrounded());
    Walk(0.6);
    EXPECT_NEAR(Body->Position().y, 4, 0.05f);
    EXPECT_GT(Body->Position().z, 1.25f);

    // Sent down empty, by the lower door's call, and called back up from the landing.
    Elevator->OnFloorTriggered(Body->Require<FakeAvatar>(),
                               Elevator->GetNode().Find("bottom")->Require<ElevatorFloorController>());
    World.RunFor(2.2);
    EXPECT_FLOAT_EQ(CageHeight(), 0);
    Body->SetPosition({0, 4, 4});
    World.RunFor(0.2);
    Body->SetPosition({0, 4, 2.2f});
    World.RunFor(0.1);
    EXPECT_TRUE(Elevator->Cage->IsInMotion());
    World.RunFor(2.2);
    EXPECT_FLOAT_EQ(CageHeight(), 4);
}

/// A real room with a two-floor shaft: this client is actor 1, the master; actor 2, the rider, and actor 3 are bare
/// peers.
class ElevatorRoomTest : public net::RoomTest {
protected:
    void SetUp() override {
        JoinHere();
        Rider = &Join();
        Witness = &Join();
    }
    void JoinHere() {
        Enter(World.Get<net::RoomNetwork>(), "room", {.MaxPlayers = 20, .Ticket = "world"});
        Elevator = &World
                        .Make(R"(<node name="elevator">
                              <ElevatorController Cage="cage" Speed="2"/>
                              <node name="cage"><NetworkView ViewId="500" IsTransferable="true"/><TransformView/>
                                <ElevatorCageController/></node>
                              <node name="low"><ElevatorFloorController/></node>
                              <node name="high" position="0 4 0"><ElevatorFloorController/></node>
                            </node>)")
                        .Require<ElevatorController>();
        Avatar = &World.CreateNode("avatar").AddComponent<FakeAvatar>();
        World.RunFrames();
    }
    void Pump() override {
        RoomTest::Pump();
        World.RunFrames();
    }
    ElevatorCageController& Cage() const { return *Elevator->Cage; }
    float Height() const { return Cage().GetNode().Position().y; }
    bool Holds() const { return Cage().GetNode().Require<net::NetworkView>().IsMine(); }
    ElevatorFloorController& Floor(std::string_view name) const {
        return Elevator->GetNode().Find(name)->Require<ElevatorFloorController>();
    }

    /// What a peer that drives the cage streams: where it is, and its ride.
    static std::string CageState(Vector3 at, bool moving, Vector3 goal = {}, float speed = 2) {
        std::string bytes;
        net::Stream stream = net::Stream::Writing(bytes);
        Quaternion rotation = kNoRotation;
        // A node's streamed parts go in the order of their type names.
        if (std::string_view(typeid(ElevatorCageController).name()) < typeid(net::TransformView).name()) {
            stream(moving, goal, speed, at, rotation);
        } else {
            stream(at, rotation, moving, goal, speed);
        }
        return bytes;
    }
    /// The peer claims the cage for a ride from `at` to 4 m, as a client of the game does.
    static void StartRide(net::Player& peer, Vector3 at) {
        peer.TakeView(500);
        peer.Call(500, "SetInMotionRPC", net::Target::All, {true});
        peer.SendState(500, CageState(at, true, {0, 4, 0}));
    }

    TestWorld World{OpenTestContent()};
    net::Player* Rider = nullptr;
    net::Player* Witness = nullptr;
    ElevatorController* Elevator = nullptr;
    FakeAvatar* Avatar = nullptr;
};

TEST_F(ElevatorRoomTest, TheRiderTakesTheCageAndTellsEverybodyAndOnlyTheCagesHolderIsHeard) {
    // A peer that does not hold the cage cannot wedge it.
    Rider->Call(500, "SetInMotionRPC", net::Target::All, {true});
    ASSERT_TRUE(PumpUntil([&] { return Witness->HasHeard("SetInMotionRPC 2"); }));
    World.RunFrames(3);
    EXPECT_FALSE(Cage().IsInMotion());
    static_cast<void>(World.TakeErrors());

    Elevator->OnCageTriggered(*Avatar);
    ASSERT_TRUE(Cage().IsInMotion());
    ASSERT_TRUE(PumpUntil([&] { return !Cage().IsInMotion(); }));
    EXPECT_FLOAT_EQ(Height(), 4);
    EXPECT_EQ(Cage().RidesDriven(), 1);
    // The peers hear the start and the end of the ride.
    ASSERT_TRUE(PumpUntil([&] { return std::ranges::count(Rider->Heard, "SetInMotionRPC 1") == 2; }));
    EXPECT_TRUE(Holds());
}

TEST_F(ElevatorRoomTest, APuppetsTouchIsLeftToItsOwnClient) {
    Node& puppet = World.CreateNode("puppet");
    puppet.AddComponent<FakeAvatar>().Main = false;
    auto& body = puppet.AddComponent<physics::BoxCollider>();
    Cage().OnTriggerEnter(body);
    Floor("high").OnTriggerEnter(body);
    EXPECT_FALSE(Cage().IsInMotion());
    Cage().OnTriggerEnter(Avatar->GetNode().AddComponent<physics::BoxCollider>());
    EXPECT_TRUE(Cage().IsInMotion());
}

TEST_F(ElevatorRoomTest, TheMasterDrivesARideWhoseDriverLeftToItsGoalOrEndsItWhereTheCageStands) {
    for (const bool goalHeard : {true, false}) {
        Witness->Heard.clear();
        const int driven = Cage().RidesDriven();
        net::Player& driver = Join();
        driver.TakeView(500);
        driver.Call(500, "SetInMotionRPC", net::Target::All, {true});
        if (goalHeard) driver.SendState(500, CageState({0, 1, 0}, true, {0, 4, 0}));
        ASSERT_TRUE(PumpUntil([&] { return Cage().IsInMotion() && (!goalHeard || Height() > 0.9f); }));
        Elevator->OnCageTriggered(*Avatar);
        EXPECT_FALSE(Holds());
        const float before = Height();

        driver.LeaveRoom();
        ASSERT_TRUE(PumpUntil([&] { return !Cage().IsInMotion(); })) << goalHeard;
        EXPECT_TRUE(Holds());
        EXPECT_FLOAT_EQ(Height(), goalHeard ? 4 : before) << goalHeard;
        EXPECT_EQ(Cage().RidesDriven(), driven + 1) << goalHeard;
        ASSERT_TRUE(PumpUntil([&] { return Witness->HasHeard("SetInMotionRPC 1"); }));

        // The cage may be called again; the next pass starts from the bottom.
        Elevator->OnFloorTriggered(*Avatar, Floor("low"));
        ASSERT_TRUE(PumpUntil([&] { return !Cage().IsInMotion(); }));
    }
}

TEST_F(ElevatorRoomTest, OfTwoWhoStartARideAtOnceTheOneWhoseClaimComesLastDrivesIt) {
    // The peer claims first: this client, which claims after it, drives the ride to its end.
    StartRide(*Rider, {0, 0, 0});
    Elevator->OnCageTriggered(*Avatar);
    ASSERT_TRUE(PumpUntil([&] { return !Cage().IsInMotion(); }));
    EXPECT_TRUE(Holds());
    EXPECT_FLOAT_EQ(Height(), 4);
    EXPECT_EQ(Cage().RidesDriven(), 1);

    // This client claims first, and gives way to the peer's later claim: it stops driving and announces no end.
    ASSERT_TRUE(PumpUntil([&] { return std::ranges::count(Witness->Heard, "SetInMotionRPC 1") == 2; }));
    Witness->Heard.clear();
    Elevator->OnFloorTriggered(*Avatar, Floor("low"));
    ASSERT_TRUE(PumpUntil([&] { return Witness->HasHeard("SetInMotionRPC 1") && Height() < 3.9f; }));
    Witness->Heard.clear();
    Rider->TakeView(500);
    Rider->Call(500, "SetInMotionRPC", net::Target::All, {true});
    ASSERT_TRUE(PumpUntil([&] { return !Holds(); }));
    World.RunFor(3);
    EXPECT_TRUE(Cage().IsInMotion());
    EXPECT_GT(Height(), 0.5f);
    EXPECT_EQ(Cage().RidesDriven(), 1);
    Rider->SendState(500, CageState({0, 0, 0}, false));
    Rider->Call(500, "SetInMotionRPC", net::Target::All, {false});
    ASSERT_TRUE(PumpUntil([&] { return !Cage().IsInMotion() && Height() < 0.01f; }));
    EXPECT_FALSE(Witness->HasHeard("SetInMotionRPC 1"));
}

/// Actor 1, the master, and actor 2 are bare peers; this client joins later.
class ElevatorLateJoinerTest : public ElevatorRoomTest {
protected:
    void SetUp() override {
        Witness = &Join();
        Rider = &Join();
    }
};

TEST_F(ElevatorLateJoinerTest, KnowsTheRideUnderWayAndStartsNoOther) {
    StartRide(*Rider, {0, 1, 0});
    ASSERT_TRUE(PumpUntil([&] { return Witness->HasHeard("SetInMotionRPC 2"); }));
    JoinHere();
    // Calls are not kept for those who join later; the driver's stream goes on.
    Rider->SendState(500, CageState({0, 1.5f, 0}, true, {0, 4, 0}));
    ASSERT_TRUE(PumpUntil([&] { return Cage().IsInMotion() && Height() > 1.4f; }));
    Elevator->OnCageTriggered(*Avatar);
    EXPECT_FALSE(Holds());

    Rider->SendState(500, CageState({0, 4, 0}, false));
    ASSERT_TRUE(PumpUntil([&] { return !Cage().IsInMotion() && Height() > 3.99f; }));
    EXPECT_EQ(Cage().RidesDriven(), 0);
}

}  // namespace
}  // namespace tarnwick
