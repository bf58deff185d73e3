/*
 * Gives the room tests a client that records its events as text and a fixture that runs the
 * service with any number of such clients. Nothing moves on the client side unless the fixture
 * pumps, so a test acts, calls PumpUntil with the condition it expects, and then reads Heard and
 * States.
 */
#pragma once

#include <gmock/gmock.h>

#include <list>

#include "engine/net/RoomClient.h"
#include "host/rooms/RoomService.h"
#include "support/OpenSeats.h"

namespace tarnwick::net {

/// A room client that writes down what it hears.
struct Player : RoomClient, Tracked {
    std::vector<std::string> Heard;
    std::vector<messages::State> States;

    Player() {
        OnDisconnected.Add(*this, [this] { Heard.push_back("disconnected"); });
        OnLeftRoom.Add(*this, [this] { Heard.push_back("out"); });
        OnJoinFailed.Add(*this, [this](Refusal reason) { Heard.push_back(EnumName(reason)); });
        OnMemberLeft.Add(*this, [this](const MemberPtr& member) { Note("left", member); });
        OnMemberPropertiesChanged.Add(*this, [this](const MemberPtr& member, const Properties& changes) {
            // Notes only the first changed key, so a change of several properties still makes one
            // entry.
            Note(changes.begin()->first, member);
        });
        OnCall.Add(*this, [this](const MemberPtr& sender, const messages::Call& call) { Note(call.Name, sender); });
        OnState.Add(*this, [this](const messages::State& state) { States.push_back(state); });
    }
    void Note(const std::string& what, const MemberPtr& member) {
        Heard.push_back(fmt::format("{} {}", what, member->ActorNumber));
    }
    bool HasHeard(const std::string& what) const { return std::ranges::count(Heard, what) > 0; }
};

/// The real service, and clients on real sockets.
class RoomTest : public testing::Test {
protected:
    virtual void Pump() {
        for (Player& player : Players) {
            // Receiving comes first, so that what a handler sends in reply leaves in the same
            // round.
            player.Receive();
            player.Flush();
        }
    }

    [[nodiscard]] bool PumpUntil(const std::function<bool()>& condition) {
        constexpr double kGiveUpSeconds = 90;
        // The condition is tested before the first pump, so one that already holds returns at
        // once.
        for (const double start = SteadySeconds(); !condition(); Pump()) {
            if (SteadySeconds() - start > kGiveUpSeconds) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    /// Returns once the join has succeeded or failed.
    void Enter(RoomClient& client, const std::string& room, const RoomOptions& options, ConnectSettings settings = {}) {
        // Port 0 stands for the fixture's own service; a test sets another port to go through a
        // proxy.
        if (settings.Port == 0) settings.Port = Service->Port();
        client.Connect(settings);
        EXPECT_TRUE(PumpUntil([&] { return client.GetPhase() != Phase::Connecting; }));
        EXPECT_TRUE(client.JoinOrCreateRoom(room, options));
        EXPECT_TRUE(PumpUntil([&] { return client.GetPhase() != Phase::Joining; }));
    }

    Player& Join(const std::string& room = "room", const ConnectSettings& settings = {}) {
        Player& player = Players.emplace_back();
        // The new player is already counted, so the tickets run "1", "2" and so on.
        Enter(player, room, {.MaxPlayers = 20, .Ticket = std::to_string(Players.size())}, settings);
        return player;
    }

    // The order matters: the service is built with the seats, and the players are destroyed before
    // both.
    OpenSeats Seats;
    std::optional<host::RoomService> Service{std::in_place, "127.0.0.1", 0, Seats};
    // A list, because tests hold references to players while more are added.
    std::list<Player> Players;
};

}  // namespace tarnwick::net
