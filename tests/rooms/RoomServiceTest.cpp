/*
 * Drives players against a room service over loopback sockets, then feeds a bare relay hand-made
 * messages, and lastly checks the clock that clients share. In the socket tests each step sends
 * something, pumps until a condition shows that it arrived, and compares what the players wrote
 * down. Members are numbered from 1 in the order they join, and a recorded entry ends with the
 * number of the member it concerns, so the expected strings depend on the order of the joins. The
 * relay tests use no sockets: they pass packets straight in and read what comes out for the
 * master.
 */
#include "engine/base/Error.h"
#include "proxy/LossyProxy.h"
#include "rooms/RoomTest.h"

using namespace std::chrono_literals;

namespace tarnwick::net {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// What the third player finds must come from the service's copy of the room, so both earlier
// members' changes have to pass through the service before it joins.
TEST_F(RoomTest, ANewcomerSeesTheRoomAsItIs) {
    Player& first = Players.emplace_back();
    Enter(first, "room", {20, {{"mid", "yard"}}, "first"});
    Player& second = Join();
    EXPECT_TRUE(first.SetRoomProperties({{"state", 3}, {"start", 1.5}}));
    // Only the master may change room properties, and the second player is not the master, so the
    // state stays 3.
    EXPECT_FALSE(second.SetRoomProperties({{"state", 4}}));
    second.TakeView(7);
    first.SetMemberProperties({{"model", std::string(20'000, 'x')}});
    // Each half of the condition watches one player's change arrive at the other player. Once both
    // hold, the service has handled them, and the third player's view of the room is settled.
    ASSERT_TRUE(PumpUntil([&] { return second.HasHeard("model 1") && first.CurrentRoom()->OwnerOf(7) == 2; }));
    EXPECT_THAT(first.Heard, ElementsAre("model 1"));

    Player& third = Players.emplace_back();
    // The room exists already, so the "other" offered here is dropped and "mid" stays "yard".
    Enter(third, "room", {20, {{"mid", "other"}}, "third"});
    const Room& room = *third.CurrentRoom();
    EXPECT_EQ(room.CustomProperties, (Properties{{"mid", "yard"}, {"state", 3}, {"start", 1.5}}));
    EXPECT_EQ(room.CustomProperties, second.CurrentRoom()->CustomProperties);
    EXPECT_EQ(room.FindMember(1)->CustomProperties, first.LocalMember()->CustomProperties);
    EXPECT_EQ(room.OtherMembers().size(), 2u);
    EXPECT_EQ(room.OwnerOf(7), 2);
    // Nobody took view 8, so it falls to the master, member 1, while view 7 stays with member 2.
    EXPECT_EQ(room.OwnerOf(8), 1);
    EXPECT_THROW(third.SetMemberProperties({{"model", std::string(kMaxPropertyBytes, 'x')}}), Error);
}

TEST_F(RoomTest, CallsReachTheirTargetsAndNoOtherRoom) {
    Player &master = Join(), &sender = Join(), &third = Join(), &stranger = Join("elsewhere");
    sender.Call(1, "all", Target::All, {});
    // Nothing is pumped between the call and this check, so a call to all must run at its sender
    // at once and not wait for an echo.
    EXPECT_THAT(sender.Heard, ElementsAre("all 2"));
    sender.Call(1, "master", Target::Master, {});
    sender.Call(1, "third", Target::Actor(3), {});
    // Numbers start at 1, so 0 matches no member and the call must vanish without a trace.
    sender.Call(1, "nobody", Target::Actor(0), {});
    sender.Call(1, "self", *sender.LocalMember(), {});
    sender.Call(1, "others", Target::Others, {});
    // "others" is sent last and calls keep their order, so when it arrives the earlier calls have
    // arrived too. A call that went astray would already stand in the lists below.
    ASSERT_TRUE(PumpUntil([&] { return master.HasHeard("others 2") && third.HasHeard("others 2"); }));
    master.Call(1, "own", Target::Master, {});

    EXPECT_THAT(master.Heard, ElementsAre("all 2", "master 2", "others 2", "own 1"));
    EXPECT_THAT(sender.Heard, ElementsAre("all 2", "self 2"));
    EXPECT_THAT(third.Heard, ElementsAre("all 2", "third 2", "others 2"));
    EXPECT_THAT(stranger.Heard, IsEmpty());
}

TEST_F(RoomTest, TheLongestStandingMemberTakesOverAndAnEmptyRoomIsForgotten) {
    Player &first = Join(), &second = Join(), &third = Join();
    bool wasMasterWhenTold = false;
    // Records the moment of the event itself: a handler that reacts to a departure must already
    // find the new master in place.
    second.OnMemberLeft.Add(second, [&](const MemberPtr&) { wasMasterWhenTold = second.IsMaster(); });
    first.SetRoomProperties({{"state", 3}});
    // The call is made directly before the disconnect, and the third player must still hear it.
    // Leaving may not discard what is waiting to be sent.
    first.Call(1, "farewell", Target::Others, {});
    first.Disconnect();
    ASSERT_TRUE(
        PumpUntil([&] { return first.HasHeard("disconnected") && second.IsMaster() && third.HasHeard("left 1"); }));
    EXPECT_THAT(first.Heard, ElementsAre("out", "disconnected"));
    EXPECT_THAT(third.Heard, ElementsAre("farewell 1", "left 1"));
    EXPECT_TRUE(wasMasterWhenTold);
    EXPECT_FALSE(third.IsMaster());

    second.LeaveRoom();
    third.LeaveRoom();
    ASSERT_TRUE(PumpUntil([&] { return second.HasHeard("out") && third.HasHeard("out"); }));
    // One seat came back through a disconnect and two through leaving, so both ways out release
    // exactly once.
    EXPECT_EQ(Seats.Released, 3);
    // The same client connects again and enters a room of the same name. It starts as master
    // without "state", which shows that the room was made anew.
    Enter(first, "room", {.MaxPlayers = 20, .Ticket = "again"});
    EXPECT_TRUE(first.IsMaster());
    EXPECT_THAT(first.CurrentRoom()->CustomProperties, IsEmpty());
}

TEST_F(RoomTest, AJoinThatCannotSucceedSaysWhy) {
    // The first and third joins fill both places, since the refused "newer" player takes none. The
    // fourth is then turned away although MaxPlayers is 20.
    Seats.Capacity = 2;
    Join();
    EXPECT_THAT(Join("room", {.GameVersion = "newer"}).Heard, ElementsAre("OtherGame"));
    Join();
    EXPECT_THAT(Join().Heard, ElementsAre("RoomFull"));
    Player& unseated = Players.emplace_back();
    // Unlike the players from Join, this one brings no ticket.
    Enter(unseated, "other", {.MaxPlayers = 20});
    EXPECT_THAT(unseated.Heard, ElementsAre("NoSeat"));
}

TEST_F(RoomTest, APlayerWhoComesBackReplacesItsOldConnectionAndKeepsTheSeat) {
    Player &witness = Join(), &old = Join(), &again = Players.emplace_back();
    // Join gave "2" to the second player as its ticket, so this is the same person on a new
    // connection. It gets the new number 3, and the seat passes over without being released.
    Enter(again, "room", {.MaxPlayers = 20, .Ticket = "2"});
    ASSERT_TRUE(PumpUntil([&] { return old.HasHeard("disconnected") && witness.CurrentRoom()->FindMember(3); }));
    EXPECT_THAT(witness.Heard, ElementsAre("left 2"));
    EXPECT_EQ(Seats.Released, 0);
}

TEST_F(RoomTest, SilenceEndsAConnectionOnBothSides) {
    // Replaces the fixture's service, so it must come before the first join, which reads the port.
    Service.emplace("127.0.0.1", 0, Seats, 3s);
    LossyProxy line(Service->Port(), {});
    // Only the master goes through the proxy. The other player connects directly and can still be
    // told what happens after the cut.
    Player &master = Join("room", {.Port = line.Port(), .SilenceLimit = 3s}), &other = Join();
    line.SetCut(true);
    Player& latecomer = Players.emplace_back();
    // This connection is attempted while the line is cut, so it covers an attempt that never gets
    // an answer.
    latecomer.Connect({.Port = line.Port(), .SilenceLimit = 1s});
    // The other player becoming master shows that the service gave up on the silent one, and
    // "disconnected" shows that the client gave up by itself.
    ASSERT_TRUE(PumpUntil(
        [&] { return other.IsMaster() && master.HasHeard("disconnected") && latecomer.HasHeard("disconnected"); }));
    EXPECT_THAT(master.Heard, ElementsAre("out", "disconnected"));
    EXPECT_EQ(master.CurrentRoom(), nullptr);
}

TEST_F(RoomTest, OnATerribleLineCallsAndPropertiesArriveOnceAndInOrder) {
    constexpr int kRounds = 100;
    LossyProxy line(Service->Port(), {.Loss = 0.25, .Duplicates = 0.25, .DelayMs = 250, .JitterMs = 100});
    const ConnectSettings settings{.Port = line.Port(), .SilenceLimit = 30s};
    Player &sender = Join("room", settings), &receiver = Join("room", settings);
    ASSERT_TRUE(PumpUntil([&] { return sender.CurrentRoom()->FindMember(2) != nullptr; }));

    std::vector<std::string> expected;
    for (int round = 0; round < kRounds; ++round) {
        sender.SetMemberProperties({{"model", std::string(2000, 'x')}});
        sender.Call(1, std::to_string(round), Target::Others, {});
        sender.SendState(1, "state");
        expected.insert(expected.end(), {"model 1", fmt::format("{} 1", round)});
        // Used as a timer: the deadline is fixed once when the lambda is made, and pumping goes on
        // for 50 ms. The hundred rounds thus spread over at least 5 seconds.
        ASSERT_TRUE(PumpUntil([next = SteadySeconds() + 0.05] { return SteadySeconds() > next; }));
    }
    // Waiting for at least the expected number lets a surplus entry reach the comparison below
    // instead of running into the timeout.
    ASSERT_TRUE(PumpUntil([&] { return receiver.Heard.size() >= expected.size(); }));
    EXPECT_EQ(receiver.Heard, expected);
    EXPECT_THAT(receiver.States.size(), testing::AllOf(testing::Gt(0u), testing::Lt(size_t{kRounds})));
    // Looks for a state whose time is later than its successor's. Reaching the end means that
    // states may be missing but none arrived after a newer one.
    EXPECT_EQ(std::ranges::adjacent_find(receiver.States, std::greater(), &messages::State::Time),
              receiver.States.end());
    EXPECT_NEAR(sender.Time(), receiver.Time(), 0.5);
}

/// The relay alone, fed with what no honest client would send.
class HostileTest : public testing::Test {
protected:
    static constexpr int kMaster = 1, kRogue = 2;

    HostileTest() {
        for (const int peer : {kMaster, kRogue}) {
            Relay.Connect(peer);
            Send(peer, messages::Hello{});
            Send(peer, messages::Join{"room", std::to_string(peer), 20});
        }
        MastersMail();
    }

    void Send(int peer, const Message& message) { Relay.Receive(peer, Encode(message)); }

    // Also fills Dropped, so a test must call this before it looks there. A packet can hold
    // several messages, hence the loop until the stream ends; packets for other peers are skipped.
    std::vector<Message> MastersMail() {
        std::vector<Message> mail;
        const auto send = [&](int peer, Delivery, std::string_view packet) {
            for (Stream stream = Stream::Reading(packet); peer == kMaster && !stream.AtEnd();)
                stream(mail.emplace_back());
            return true;
        };
        Relay.Deliver(send, [this](int peer) { Dropped.push_back(peer); });
        return mail;
    }

    void ExpectRogueExpelled() {
        const std::vector<Message> mail = MastersMail();
        ASSERT_FALSE(mail.empty());
        // Other mail may come first, such as calls relayed before the limit was reached, but the
        // departure must be the last thing the master hears.
        EXPECT_TRUE(std::holds_alternative<messages::MemberLeft>(mail.back()));
        EXPECT_THAT(Dropped, ElementsAre(kRogue));
        EXPECT_EQ(Seats.Released, 1);
    }

    OpenSeats Seats;
    host::RoomRelay Relay{Seats};
    std::vector<int> Dropped;
};

TEST_F(HostileTest, WhatAMemberHasNoRightToIsIgnored) {
    // View 300 is refused only because the rogue has not taken it; the next test takes it first
    // and the same state passes. View 1001 cannot even be taken.
    const Message attempts[] = {messages::SetRoomProperties{{{"state", 4}}},
                                messages::State{.Sender = kMaster, .View = 1001},
                                messages::State{.Sender = kMaster, .View = 300},
                                messages::TakeView{.View = 1001},
                                messages::MemberLeft{kMaster},
                                messages::Join{"room", "1", 20}};
    for (const Message& attempt : attempts) {
        Send(kRogue, attempt);
        // Empty mail also shows that the rogue is still a member, because an expulsion would send
        // MemberLeft.
        EXPECT_TRUE(MastersMail().empty()) << RuleOf(attempt).Name;
    }
    Relay.Connect(3);
    Send(3, messages::Call{.View = 1});
    EXPECT_TRUE(MastersMail().empty());
}

TEST_F(HostileTest, TheSenderIsStamped) {
    Send(kRogue, messages::Call{.Sender = kMaster, .View = 1});
    Send(kRogue, messages::SetMemberProperties{kMaster, {{"model", "forged"}}});
    // Must come before the state, which is relayed only for a view that its sender owns.
    Send(kRogue, messages::TakeView{kMaster, 300});
    Send(kRogue, messages::State{.Sender = kMaster, .View = 300});
    std::vector<int> senders;
    for (const Message& message : MastersMail()) {
        std::visit(
            [&](const auto& content) {
                if constexpr (requires { content.Sender; }) senders.push_back(content.Sender);
            },
            message);
    }
    EXPECT_EQ(senders, std::vector(4, kRogue));
}

TEST_F(HostileTest, AMalformedPacketExpelsItsSender) {
    std::string packet = Encode<Message>(messages::SetMemberProperties{.Changes = {{"x", 1.0f}}});
    // The value is encoded last, so this overwrites the float alone and leaves the rest of the
    // packet well formed.
    packet.replace(packet.size() - 4, 4, "\xFF\xFF\xFF\x7F");  // Not a number.
    Relay.Receive(kRogue, packet);
    ExpectRogueExpelled();
}

TEST_F(HostileTest, HoardingPropertiesExpels) {
    // No message is large by itself, but the keys differ, so the values add up to 40 * 1000 =
    // 40,000 characters.
    for (int key = 0; key < 40; ++key)
        Send(kRogue, messages::SetMemberProperties{.Changes = {{std::to_string(key), std::string(1000, 'x')}}});
    ExpectRogueExpelled();
}

TEST_F(HostileTest, AFloodOfStatesIsThinnedAndAFloodOfCallsExpels) {
    constexpr size_t kFlood = 20'000;
    for (size_t i = 0; i < kFlood; ++i) Send(kRogue, messages::State{.View = 2001});
    EXPECT_LT(MastersMail().size(), kFlood / 2);
    Relay.Advance(1);
    // One call getting through shows that the flood of states was thinned without costing the
    // rogue its membership.
    Send(kRogue, messages::Call{});
    EXPECT_EQ(MastersMail().size(), 1u);
    for (size_t i = 0; i < kFlood; ++i) Send(kRogue, messages::Call{});
    ExpectRogueExpelled();
}

TEST_F(HostileTest, AConnectionThatNeverJoinsIsDropped) {
    Relay.Connect(3);
    Relay.Advance(host::RoomRelay::kIdleLimit + 1);
    MastersMail();
    EXPECT_THAT(Dropped, ElementsAre(3));
}

TEST(SharedClockTest, TrustsTheQuickestExchangeAndNeverRunsBackwards) {
    constexpr double kAhead = 100;
    SharedClock clock;
    // Starts 0.2 s too far ahead. The first sample took 0.04 s, and its middle, 0.02, matches
    // 100.02, which gives the true lead of 100. The second took 0.9 s; its middle, 0.45, would
    // give 99.57 and must not count.
    clock.Reset(0, kAhead + 0.2);
    clock.AddSample(0, 0.04, kAhead + 0.02);
    clock.AddSample(0, 0.9, kAhead + 0.02);
    for (double now = 0.1; now < 10; now += 0.01) {
        const double before = clock.Time();
        clock.Advance(now);
        // The surplus of 0.2 s has to be worked off by running slower, since a jump back would
        // fail here.
        ASSERT_GT(clock.Time(), before);
    }
    clock.Advance(10);
    EXPECT_NEAR(clock.Time(), kAhead + 10, 1e-6);
}

}  // namespace
}  // namespace tarnwick::net
