#include "game/battle/PickupController.h"

#include "engine/audio/Mixer.h"
#include "engine/physics/Arena.h"
#include "engine/physics/CharacterBody.h"
#include "game/battle/FakeAvatar.h"
#include "game/battle/MapInfoController.h"
#include "game/core/AudioManager.h"
#include "game/core/GameController.h"
#include "rooms/RoomTest.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

constexpr Vector3 kPoint{0, 0.9f, 4}, kAside{0, 0, -4};

/// A floor with one pickup point, the sound service, and an avatar that stands aside until a test walks it in.
struct PickupWorld {
    explicit PickupWorld(const std::string& kind) {
        auto output = audio::Loopback::Open();
        World.Get<audio::Mixer>().SetOutput(std::move(output));
        Root.Settings.SoundEnabled = true;
        Root.SavesLoaded = true;
        Map.Build(World);
        Point.SetPosition(kPoint);
        // The pickup hangs under Point, so its local position is its offset from the point, which
        // is what the bobbing test measures.
        Pickup = &World.Instantiate(World.Content()->Get<Template>("pickup_" + kind), Handle<Node>(Point))
                      .Require<PickupController>();
        Node& body = World.CreateNode("avatar");
        body.SetPosition(kAside);
        body.AddComponent<physics::CharacterBody>();
        Avatar = &body.AddComponent<FakeAvatar>();
        World.RunFor(0.5);
    }
    void Touch() {
        // Takes the point's height off again, which puts the avatar at (0, 0, 4) on the floor.
        // Stepping back to kAside, 8 units away, keeps it from standing in the pickup when that
        // returns.
        Avatar->GetNode().SetPosition(kPoint - Vector3(0, 0.9f, 0));
        World.RunFrames(3);
        Avatar->GetNode().SetPosition(kAside);
        World.RunFrames(3);
    }
    float Scale() const { return Pickup->GetNode().LocalScale().x; }

    // World has to stay the first member: Sounds and Point are made from it by their initializers,
    // in declaration order and before the constructor's body runs.
    TestWorld World{OpenTestContent()};
    GameController& Root = GameController::Instance();
    Node& Sounds = World.Instantiate(World.Content()->Get<Template>("sound_effects"));
    physics::Arena Map;
    Node& Point = World.CreateNode("point");
    PickupController* Pickup = nullptr;
    FakeAvatar* Avatar = nullptr;
};

TEST(PickupController, ATakenMedkitShrinksAwayAndGrowsBackWithItsSoundAfterItsTime) {
    PickupWorld world("med");
    PickupController& pickup = *world.Pickup;
    EXPECT_EQ(pickup.Type, PickupType::Med);
    const auto& playing = [&] {
        return world.World.Get<audio::Mixer>().Playing(&pickup.GetNode().Require<audio::AudioSource>());
    };
    world.Touch();
    EXPECT_EQ(world.Avatar->Offered, std::vector{PickupType::Med});
    EXPECT_FALSE(pickup.IsAvailable());
    // The few frames of a touch are too short for the whole shrink, so some scale is left here and
    // none after another 0.3 s.
    EXPECT_GT(world.Scale(), 0);
    world.World.RunFor(0.3);
    EXPECT_EQ(world.Scale(), 0);

    // Hidden, and out of reach, for the rest of its time.
    world.Touch();
    EXPECT_EQ(world.Avatar->Offered.size(), 1u);
    // With the earlier 0.3 s this makes 24.5 s, plus the frames of the two touches, and the pickup
    // is still gone. The next 0.5 s must bring it back, which brackets the respawn time near 25 s.
    world.World.RunFor(24.2);
    EXPECT_FALSE(pickup.IsAvailable());
    EXPECT_EQ(world.Scale(), 0);
    EXPECT_THAT(playing(), testing::IsEmpty());

    world.World.RunFor(0.5);
    // It can be taken as soon as it starts to grow, before it has its full size.
    EXPECT_TRUE(pickup.IsAvailable());
    EXPECT_GT(world.Scale(), 0);
    EXPECT_LT(world.Scale(), 1);
    EXPECT_THAT(playing(), testing::ElementsAre(world.Sounds.Require<GameAudioClips>().BonusAppear));
    world.World.RunFor(0.7);
    EXPECT_FLOAT_EQ(world.Scale(), 1);
    world.Touch();
    EXPECT_FALSE(pickup.IsAvailable());
}

TEST(PickupController, OnlyTheLocalAvatarThatUsesItTakesIt) {
    struct Case {
        bool IsMain, Uses, IsOffered;
    };
    // The first avatar is offered the pickup but has no use for it; the second would use it but is
    // not the local one, so it is not even offered. Either way the pickup stays, and a second
    // later it has not shrunk.
    for (const Case& c : {Case{true, false, true}, Case{false, true, false}}) {
        PickupWorld world("armor");
        world.Avatar->Main = c.IsMain;
        world.Avatar->Uses = c.Uses;
        world.Touch();
        EXPECT_EQ(world.Avatar->Offered.size(), c.IsOffered ? 1u : 0u) << c.IsMain;
        EXPECT_TRUE(world.Pickup->IsAvailable()) << c.IsMain;
        world.World.RunFor(1);
        EXPECT_FLOAT_EQ(world.Scale(), 1) << c.IsMain;
    }
}

TEST(PickupController, TurnsAboutItsUprightOrItsForwardAxisAndBobs) {
    for (const std::string kind : {"med", "ammo"}) {
        PickupWorld world(kind);
        const Node& node = world.Pickup->GetNode();
        const Vector3 axis = kind == "med" ? kUp : kForward;
        // A vector at right angles to the axis sweeps the full angle of the turn, whereas the axis
        // itself must stay put. 30 degrees in 3 s means 10 degrees a second; the arc cosine gives
        // no sign, so either direction passes.
        const Vector3 across = kind == "med" ? kForward : kUp;
        const Vector3 before = node.LocalRotation() * across;
        world.World.RunFor(3);
        const Vector3 after = node.LocalRotation() * across;
        EXPECT_NEAR(glm::degrees(std::acos(glm::dot(before, after))), 30, 1) << kind;
        EXPECT_NEAR(glm::length(node.LocalRotation() * axis - axis), 0, 1e-3f) << kind;
        // The bob follows the world's clock, not the pickup's age: 0.3 * sin(2t), a cycle of about
        // 3.1 s. It moves at most 0.6 units a second, so the tolerance of 0.02 allows for about a
        // thirtieth of a second.
        const double phase = world.World.GetClock().Time() * 2;
        EXPECT_NEAR(node.LocalPosition().y, 0.3f * std::sin(phase), 0.02f) << kind;
        EXPECT_LE(std::abs(node.LocalPosition().y), 0.3f) << kind;
    }
}

TEST(PickupController, TheLayoutCountsViewIdsAcrossTheKindsAndNeedsATemplateForEachKindThatHasPoints) {
    TestWorld world(OpenTestContent());
    Node& ammo = world.CreateNode("ammo");
    Node& armor = world.CreateNode("armor");
    Node& med = world.CreateNode("med");
    ammo.CreateChild("a");
    ammo.CreateChild("b").SetActive(false);
    armor.CreateChild("c");
    const MapInfoInterestPoints layout{.Mode = BattleMode::Team,
                                       .Points = {{InterestPointType::PickupMed, Handle<Node>(med)},
                                                  {InterestPointType::PickupArmor, Handle<Node>(armor)},
                                                  {InterestPointType::PickupAmmo, Handle<Node>(ammo)}}};
    const std::vector<TemplateRef> templates{world.Content()->Get<Template>("pickup_med"),
                                             world.Content()->Get<Template>("pickup_armor"),
                                             world.Content()->Get<Template>("pickup_ammo")};
    const auto made = LayOutPickups(world, layout, templates);
    ASSERT_EQ(made.size(), 3u);
    std::vector<std::pair<std::string, int>> placed;
    placed.reserve(made.size());
    for (const auto& pickup : made) {
        placed.emplace_back(pickup->GetNode().Parent()->Name, pickup->GetNode().Require<net::NetworkView>().ViewId());
    }
    // The numbers run on from ammo to armor, although the layout lists armor first, and the
    // inactive point "b" gets its pickup and number too.
    EXPECT_THAT(placed, testing::ElementsAre(std::pair{"a", 300}, std::pair{"b", 301}, std::pair{"c", 302}));
    EXPECT_EQ(made[2]->Type, PickupType::Armor);

    // An empty root wants no template; a kind with points does.
    for (const auto& pickup : made) pickup->GetNode().DestroyNow();
    // Leaves out the armor template, while armor still has the point "c".
    EXPECT_THROW(LayOutPickups(world, layout, {templates[0], templates[2]}), Error);
}

/// This client is actor 2 of a real room; actor 1, the master, and actor 3 are bare peers.
class PickupRoomTest : public net::RoomTest {
protected:
    void SetUp() override {
        // The order of joining gives the actor numbers that the tests rely on: Master 1, this
        // client 2, Other 3.
        Master = &Join();
        Enter(World.Get<net::RoomNetwork>(), "room", {.MaxPlayers = 20, .Ticket = "world"});
        Other = &Join();
        Pickup = &World.Instantiate(World.Content()->Get<Template>("pickup_ammo")).Require<PickupController>();
        Pickup->RespawnInSeconds = kRespawn;
        // The peers address their calls and states to this view id, so the pickup must carry it
        // before they send any.
        Pickup->SetViewId(PickupController::kFirstViewId);
        World.RunFrames();
    }
    void Pump() override {
        RoomTest::Pump();
        World.RunFrames();
    }
    static std::string Streamed(bool available) {
        std::string data;
        net::Stream::Writing(data)(available);
        return data;
    }
    bool OtherHeardState(bool available) const {
        return std::ranges::any_of(Other->States, [&](const net::messages::State& state) {
            // Sender 2 is this client, so a state that the first master streamed does not count.
            return state.Sender == 2 && state.View == PickupController::kFirstViewId &&
                   state.Data == Streamed(available);
        });
    }

    static constexpr float kRespawn = 3;
    TestWorld World{OpenTestContent()};
    net::Player* Master = nullptr;
    net::Player* Other = nullptr;
    PickupController* Pickup = nullptr;
};

TEST_F(PickupRoomTest, APickupThatTheLeavingMasterTookComesBackByTheNewMasterInTime) {
    Master->SendState(PickupController::kFirstViewId, Streamed(false));
    ASSERT_TRUE(PumpUntil([&] { return !Pickup->IsAvailable(); }));
    const double takenAt = net::SteadySeconds();
    // The master leaves a while after the take: the time runs from the take, not from the hand-over.
    ASSERT_TRUE(PumpUntil([&] { return net::SteadySeconds() - takenAt > 1.5; }));
    Master->LeaveRoom();
    ASSERT_TRUE(PumpUntil([&] { return World.Get<net::RoomNetwork>().IsMaster(); }));

    // A peer cannot bring it back before its time.
    Other->Call(PickupController::kFirstViewId, "SetStateRPC", net::Target::Master, {true});
    ASSERT_TRUE(PumpUntil([&] { return net::SteadySeconds() - takenAt > kRespawn - 1; }));
    EXPECT_FALSE(Pickup->IsAvailable());
    EXPECT_FALSE(OtherHeardState(true));

    ASSERT_TRUE(PumpUntil([&] { return OtherHeardState(true); }));
    EXPECT_TRUE(Pickup->IsAvailable());
    // A time counted anew from the hand-over would end after 4.5 s or more, well outside 3 ± 0.6.
    EXPECT_NEAR(net::SteadySeconds() - takenAt, kRespawn, 0.6);
    static_cast<void>(World.TakeErrors());
}

TEST_F(PickupRoomTest, OnlyTheMasterHearsTheRequestAndOnlyItsStreamChangesTheFlag) {
    // Another member's take, sent to everybody, changes nothing here while this client is not the master.
    Other->Call(PickupController::kFirstViewId, "SetStateRPC", net::Target::All, {false});
    Other->SendState(PickupController::kFirstViewId, Streamed(false));
    Master->Call(PickupController::kFirstViewId, "SetStateRPC", net::Target::Others, {true});
    // Actor 3's call has reached the master, so it has really passed through the room before the
    // flag is judged.
    ASSERT_TRUE(PumpUntil([&] { return Master->HasHeard("SetStateRPC 3"); }));
    World.RunFor(0.5);
    EXPECT_TRUE(Pickup->IsAvailable());
    static_cast<void>(World.TakeErrors());
}

}  // namespace
}  // namespace tarnwick
