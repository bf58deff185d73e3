#include "game/battle/ElevatorController.h"

#include "engine/audio/Mixer.h"
#include "engine/input/Input.h"
#include "engine/physics/Arena.h"
#include "engine/physics/CharacterBody.h"
#include "engine/render/Camera.h"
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
    std::vector<std::string> Heard() {
        std::vector<std::string> names;
        const auto& source = Elevator->Cage->GetNode().Require<audio::AudioSource>();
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
    EXPECT_GT(CageHeight(), 0.5f);
    EXPECT_LT(CageHeight(), 3.5f);
    EXPECT_NEAR(Body->Position().y, CageHeight(), 0.05f);
    World.RunFor(2);
    EXPECT_FALSE(Elevator->Cage->IsInMotion());
    EXPECT_THAT(Heard(), testing::Contains("lift_stop"));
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

/// This client is actor 2 of a real room with a two-floor shaft; actor 1, the master, and actor 3 are bare peers.
class ElevatorRoomTest : public net::RoomTest {
protected:
    void SetUp() override {
        Players.emplace_back();
        Enter(Players.back(), "room", {.MaxPlayers = 20, .Ticket = "1"});
        Enter(World.Get<net::RoomNetwork>(), "room", {.MaxPlayers = 20, .Ticket = "world"});
        Rider = &Join();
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

    TestWorld World{OpenTestContent()};
    net::Player* Rider = nullptr;
    ElevatorController* Elevator = nullptr;
    FakeAvatar* Avatar = nullptr;
};

TEST_F(ElevatorRoomTest, TheRiderTakesTheCageAndTellsEverybodyAndOnlyTheCagesOwnerIsHeard) {
    // A peer that does not hold the cage cannot wedge it.
    Rider->Call(500, "SetInMotionRPC", net::Target::All, {true});
    ASSERT_TRUE(PumpUntil([&] { return Players.front().HasHeard("SetInMotionRPC 3"); }));
    World.RunFrames(3);
    EXPECT_FALSE(Cage().IsInMotion());
    static_cast<void>(World.TakeErrors());

    Elevator->OnCageTriggered(*Avatar);
    ASSERT_TRUE(Cage().IsInMotion());
    ASSERT_TRUE(PumpUntil([&] { return Rider->HasHeard("SetInMotionRPC 2"); }));
    ASSERT_TRUE(PumpUntil([&] { return !Cage().IsInMotion(); }));
    EXPECT_FLOAT_EQ(Cage().GetNode().Position().y, 4);
    // The peer hears the start and the end of the ride.
    ASSERT_TRUE(PumpUntil([&] { return std::ranges::count(Rider->Heard, "SetInMotionRPC 2") == 2; }));
    EXPECT_TRUE(Cage().GetNode().Require<net::NetworkView>().IsMine());
}

TEST_F(ElevatorRoomTest, ARideWhoseRiderLeavesEndsWhereTheCageStandsAndTheCageCanBeCalledAgain) {
    Rider->TakeView(500);
    Rider->Call(500, "SetInMotionRPC", net::Target::All, {true});
    ASSERT_TRUE(PumpUntil([&] { return Cage().IsInMotion(); }));
    Elevator->OnCageTriggered(*Avatar);
    EXPECT_FALSE(Cage().GetNode().Require<net::NetworkView>().IsMine());

    Rider->LeaveRoom();
    ASSERT_TRUE(PumpUntil([&] { return !Cage().IsInMotion(); }));
    Elevator->OnFloorTriggered(*Avatar, Elevator->GetNode().Find("high")->Require<ElevatorFloorController>());
    EXPECT_TRUE(Cage().IsInMotion());
    EXPECT_TRUE(Cage().GetNode().Require<net::NetworkView>().IsMine());
    ASSERT_TRUE(PumpUntil([&] { return !Cage().IsInMotion(); }));
    EXPECT_FLOAT_EQ(Cage().GetNode().Position().y, 4);
}

}  // namespace
}  // namespace tarnwick
