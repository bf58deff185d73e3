/*
 * Checks the socket layer below the rooms: that ENet uses the program's own socket calls, that
 * bursts between one listener and many connections arrive whole and in order, and that the outbox
 * packs messages as expected. The burst tests share a fixture that connects all peers first and
 * then collects each packet under the peer it came from. PumpUntil drives both ends in one thread,
 * so nothing is received outside it.
 */
#include <dlfcn.h>
#include <enet/enet.h>
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <map>
#include <thread>

#include "engine/net/RoomProtocol.h"
#include "engine/net/SharedClock.h"
#include "engine/net/Socket.h"

namespace tarnwick::net {
namespace {

using testing::ElementsAre;

// ENet must reach the socket calls that gather datagrams into batches, not its own.
TEST(SocketTest, TheLibraryCallsTheBatchingSocketCalls) {
    // RTLD_DEFAULT searches in the dynamic linker's usual order, so this finds the definition that
    // a shared library would be bound to. It has to be the same function that this program calls.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "enet_socket_send"), reinterpret_cast<void*>(&enet_socket_send));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "enet_socket_receive"), reinterpret_cast<void*>(&enet_socket_receive));
}

/// A listener and one socket with many connections to it, as the benchmark's rooms have.
class SocketBurstTest : public testing::Test {
protected:
    // More than one batch of datagrams each way.
    static constexpr int kPeers = 80;

    SocketBurstTest() {
        for (int peer = 0; peer < kPeers; ++peer) Players.Connect(*Socket::Resolve("127.0.0.1", Listener.Port()));
        // Both ends must have seen every connection: the listener's peers are known only from its
        // events, and the tests send to them.
        EXPECT_TRUE(PumpUntil([&] { return std::ssize(ListenerPeers) == kPeers && Connected == kPeers; }));
    }

    // Each round empties both event queues before it flushes, so replies and acknowledgements go
    // out together. Gives up after 30 seconds.
    [[nodiscard]] bool PumpUntil(const std::function<bool()>& condition) {
        for (const double start = SteadySeconds(); !condition();) {
            if (SteadySeconds() - start > 30) return false;
            while (const auto event = Listener.Poll()) {
                if (event->Kind == Socket::Event::Kinds::Connected) ListenerPeers.push_back(event->Peer);
                if (event->Kind == Socket::Event::Kinds::Received) AtListener[event->Peer].emplace_back(event->Packet);
            }
            while (const auto event = Players.Poll()) {
                if (event->Kind == Socket::Event::Kinds::Connected) ++Connected;
                if (event->Kind == Socket::Event::Kinds::Received) AtPlayers[event->Peer].emplace_back(event->Packet);
            }
            Listener.Flush();
            Players.Flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    Socket Listener{{.Listen = Socket::Address{}, .Peers = kPeers, .MaxPacketBytes = 1 << 16}};
    Socket Players{{.Peers = kPeers, .MaxPacketBytes = 1 << 16}};
    std::vector<Socket::PeerId> ListenerPeers;
    int Connected = 0;
    // A peer gets an entry with its first packet, so one that has heard nothing is missing here.
    // The tests therefore compare the size with kPeers before they look at the entries.
    std::map<Socket::PeerId, std::vector<std::string>> AtListener, AtPlayers;
};

TEST_F(SocketBurstTest, OneFlushReachesEveryPeerOnceAndInOrder) {
    for (const Socket::PeerId peer : ListenerPeers) {
        ASSERT_TRUE(Listener.Send(peer, Delivery::Reliable, "first"));
        ASSERT_TRUE(Listener.Send(peer, Delivery::Unreliable, "state"));
        ASSERT_TRUE(Listener.Send(peer, Delivery::Reliable, "second"));
    }
    // All 3 * 80 = 240 messages are waiting by now, so this one flush has to spread them over
    // every peer.
    Listener.Flush();
    ASSERT_TRUE(PumpUntil([&] {
        return std::ssize(AtPlayers) == kPeers &&
               std::ranges::all_of(AtPlayers, [](const auto& heard) { return heard.second.size() >= 3; });
    }));
    for (const auto& [peer, heard] : AtPlayers) {
        ASSERT_EQ(std::ranges::count(heard, "state"), 1) << peer;
        std::vector<std::string> reliable = heard;
        // An unreliable message may overtake or trail the reliable ones, so it is counted first
        // and then taken out, leaving only the order that is promised.
        std::erase(reliable, "state");
        EXPECT_THAT(reliable, ElementsAre("first", "second")) << peer;
    }
}

// Each flush is a datagram of its own, so the listener finds a long queue of them and reads it in many batches,
// between which it hands out events.
TEST_F(SocketBurstTest, AQueueOfManyDatagramsIsReadWhole) {
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        // Relies on the connecting socket numbering its peers from 0 without gaps, whereas the
        // listener's numbers are taken from its events.
        for (Socket::PeerId peer = 0; peer < kPeers; ++peer) {
            ASSERT_TRUE(Players.Send(peer, Delivery::Reliable, fmt::format("call {}", round)));
            ASSERT_TRUE(Players.Send(peer, Delivery::Unreliable, fmt::format("state {}", round)));
            // Flushing for each peer makes 5 * 80 = 400 flushes before the listener is polled
            // once.
            Players.Flush();
        }
    }
    ASSERT_TRUE(PumpUntil([&] {
        return std::ssize(AtListener) == kPeers &&
               std::ranges::all_of(AtListener, [](const auto& heard) { return heard.second.size() >= 2 * kRounds; });
    }));
    std::vector<std::string> expected;
    for (int round = 0; round < kRounds; ++round)
        expected.insert(expected.end(), {fmt::format("call {}", round), fmt::format("state {}", round)});
    for (const auto& [peer, heard] : AtListener) EXPECT_EQ(heard, expected) << peer;
}

TEST(OutboxTest, PacksEachDeliveryInOrderAndStartsAfreshAfterClear) {
    // Beside "r1r2" this would make 4 + 1199 = 1203 bytes, which is over the limit for one packet,
    // while 1199 alone fits.
    const std::string big(1199, 'b');
    Outbox outbox;
    for (const auto& [delivery, message] : std::vector<std::pair<Delivery, std::string>>{
             {Delivery::Reliable, "r1"},
             {Delivery::Unreliable, "u1"},
             {Delivery::Reliable, "r2"},
             {Delivery::Reliable, big},  // does not fit beside the others
             {Delivery::Unreliable, "u2"},
         })
        outbox.Add(delivery, message);
    const auto summary = [&outbox] {
        std::vector<std::string> packets;
        for (const Outbox::Packet& packet : outbox.Packets())
            packets.push_back(fmt::format("{} {}", packet.Travels == Delivery::Reliable ? "R" : "U",
                                          packet.Bytes.size() > 100 ? "big" : packet.Bytes));
        return packets;
    };
    // Packets stand in the order they were opened. "u2" still joins "u1" although a reliable
    // packet was opened in between, because each delivery fills its own latest packet.
    EXPECT_THAT(summary(), ElementsAre("R r1r2", "U u1u2", "R big"));

    outbox.Clear();
    EXPECT_TRUE(outbox.Packets().empty());
    outbox.Add(Delivery::Unreliable, "u3");
    outbox.Add(Delivery::Reliable, "r3");
    outbox.Add(Delivery::Unreliable, "u4");
    // The unreliable packet now leads because "u3" came first. Had Clear kept an open packet, "u3"
    // would have landed behind the old bytes.
    EXPECT_THAT(summary(), ElementsAre("U u3u4", "R r3"));
    // Take hands the packets to the caller and leaves the outbox as empty as Clear does.
    const std::vector<Outbox::Packet> taken = outbox.Take();
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_TRUE(outbox.Packets().empty());
}

}  // namespace
}  // namespace tarnwick::net
