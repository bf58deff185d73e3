/// Full rooms of simulated players against the real room service, over loopback.
///
/// Each player streams an avatar's state at 20 Hz, makes 4 remote calls and publishes 1 KB of properties a second.
/// Latency runs from a state's writing to its reading by another player, so it includes the players' own polling.
/// The service's thread keeps to one core and the simulated players to others, so that they do not share one.

#include <ctime>
#include <latch>
#include <list>
#include <thread>

#include <CLI/CLI.hpp>

#include "Cores.h"
#include "Figures.h"
#include "engine/base/Error.h"
#include "engine/net/SharedClock.h"
#include "host/rooms/RoomService.h"
#include "support/OpenSeats.h"

namespace tarnwick::net {
namespace {

constexpr int kPlayersPerRoom = 20;
constexpr int kTicksPerSecond = 20;
constexpr int kSeconds = 5;
// Time for the last states to arrive: a player's last tick, number 99, is due 4.95 s after the
// start plus its offset.
constexpr double kDrainSeconds = 0.5;
constexpr std::size_t kStateBytes = 67;

// The clock's id decides whose processor time this is: the calling thread's or the whole
// process's. Only the difference of two readings is used.
double CpuSeconds(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// What one load thread measures while it plays, and in the end the sum over them. Latencies and
// Cpu are in seconds; Cpu holds a negated first reading until the second is added.
struct Tally {
    double StatesSent = 0;
    std::vector<float> Latencies;
    double BytesDown = 0;
    double BytesUp = 0;
    double Cpu = 0;
};

/// The players of one room. They share a socket to spare the load's own processor time; the service cannot tell.
class SimulatedRoom {
public:
    // Connects once per player through the one socket. Peer ids serve as indexes into _players, so
    // they have to run from 0 to 19. The random offset keeps the players from all sending at the
    // same instant.
    SimulatedRoom(int number, std::uint16_t port) : _name(std::to_string(number)) {
        for (Player& player : _players) {
            _socket.Connect(*Socket::Resolve("127.0.0.1", port));
            player.Offset = Random::Value() / kTicksPerSecond;
        }
    }

    // Actor stays 0 until the service answers with Joined, so the room is full once no zero is
    // left.
    bool IsFull() const { return std::ranges::count(_players, 0, &Player::Actor) == 0; }

    void Receive(Tally& tally) {
        while (const std::optional<Socket::Event> event = _socket.Poll()) {
            if (event->Kind == Socket::Event::Kinds::Connected) {
                Send(event->Peer, messages::Hello{});
                // The room is named by its number, so its players meet in it, and the peer id
                // tells them apart.
                Send(event->Peer, messages::Join{_name, std::to_string(event->Peer), kPlayersPerRoom});
            }
            const double now = SteadySeconds();
            for (Stream stream = Stream::Reading(event->Packet); !stream.AtEnd();) {
                Message message;
                stream(message);
                if (const auto* joined = std::get_if<messages::Joined>(&message))
                    _players[event->Peer].Actor = joined->Actor;
                if (const auto* state = std::get_if<messages::State>(&message))
                    tally.Latencies.push_back(static_cast<float>(now - FromWireTime(state->Time)));
            }
        }
        // The socket's counters are running totals. Swapping in the new total and subtracting the
        // old one leaves the bytes since the last call, so those from joining do not come back
        // after Load resets the tally.
        tally.BytesDown += _socket.BytesReceived() - std::exchange(_bytesDown, _socket.BytesReceived());
        tally.BytesUp += _socket.BytesSent() - std::exchange(_bytesUp, _socket.BytesSent());
    }

    /// A tick's latency counts from when it was due, so that a load that falls behind cannot flatter the figures.
    void Play(double start, Tally& tally) {
        // A player sends at most one state per call. The due time follows from the tick's number
        // and not from the last sending, so delays do not add up: with an offset of 0.01 s, tick 2
        // is due at start + 0.11 s.
        for (int peer = 0; peer < kPlayersPerRoom; ++peer) {
            Player& player = _players[peer];
            const double due = start + player.Offset + static_cast<double>(player.Ticks) / kTicksPerSecond;
            if (player.Ticks == kSeconds * kTicksPerSecond || due > SteadySeconds()) continue;
            // Adding the peer's number spreads the rarer messages over the ticks. Peer 3 makes a
            // call at ticks 2, 7, 12 and 17, and at tick 17, where beat is 20, it sends its
            // properties as well.
            const int view = player.Actor * kViewsPerActor + 1, beat = player.Ticks++ + peer;
            Send(peer, messages::State{0, view, ToWireTime(due), std::string(kStateBytes, 's')});
            if (beat % 5 == 0)
                Send(peer, messages::Call{.View = view, .Name = "OnShootRPC", .Arguments = std::string(29, 'a')});
            if (beat % kTicksPerSecond == 0)
                Send(peer, messages::SetMemberProperties{0, {{"model", std::string(1000, 'm')}}});
            ++tally.StatesSent;
        }
    }

private:
    struct Player {
        int Actor = 0;
        int Ticks = 0;
        double Offset = 0;
    };

    void Send(Socket::PeerId peer, const Message& message) {
        _socket.Send(peer, RuleOf(message).Travels, Encode(message));
    }

    std::string _name;
    Socket _socket{{.Peers = kPlayersPerRoom, .MaxPacketBytes = kMaxPacketToClient}};
    std::array<Player, kPlayersPerRoom> _players;
    std::uint32_t _bytesDown = 0;
    std::uint32_t _bytesUp = 0;
};

// The body of one load thread. Rooms are dealt out in turn: of 10 rooms on 4 threads, thread 1
// takes 1, 5 and 9. A thread left without rooms passes the wait for full rooms at once.
void Load(int thread, int threads, int roomCount, std::uint16_t port, std::latch& seated, Tally& tally) {
    constexpr std::chrono::milliseconds kPause{1};
    constexpr double kSecondsToJoin = 30;
    std::list<SimulatedRoom> rooms;
    for (int number = thread; number < roomCount; number += threads) rooms.emplace_back(number, port);
    const auto receive = [&] {
        for (SimulatedRoom& room : rooms) room.Receive(tally);
        std::this_thread::sleep_for(kPause);
    };
    for (const double start = SteadySeconds(); !std::ranges::all_of(rooms, &SimulatedRoom::IsFull); receive())
        if (SteadySeconds() > start + kSecondsToJoin) throw Error("The rooms do not fill");
    // Counts down once, then keeps reading until the other threads' rooms are full too, so that
    // they start playing together and messages do not pile up meanwhile.
    for (seated.count_down(); !seated.try_wait();) receive();

    // Starts afresh, so that joining is left out of the figures.
    tally = {.Cpu = -CpuSeconds(CLOCK_THREAD_CPUTIME_ID)};
    // This holds 40,000 latencies a room. At most 38,000 are expected, as a state goes to the 19
    // others, so the vector need not grow while time is measured.
    tally.Latencies.reserve(rooms.size() * kPlayersPerRoom * kPlayersPerRoom * kSeconds * kTicksPerSecond);
    for (const double start = SteadySeconds(); SteadySeconds() < start + kSeconds + kDrainSeconds; receive())
        for (SimulatedRoom& room : rooms) room.Play(start, tally);
    tally.Cpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

void FullRooms(int roomCount, int serviceCore, const std::vector<int>& loadCores) {
    const int threads = static_cast<int>(loadCores.size());
    OpenSeats seats;
    // A new thread inherits the cores of the one that starts it. So the service is built while
    // this thread keeps to the service's core, and the load threads start after it has moved to
    // theirs.
    bench::KeepTo({serviceCore});
    const host::RoomService service("127.0.0.1", 0, seats);
    bench::KeepTo(loadCores);

    std::vector<Tally> tallies(threads);
    Tally all;
    {
        std::latch seated(threads);
        std::vector<std::jthread> players;
        players.reserve(threads);
        for (int thread = 0; thread < threads; ++thread) {
            players.emplace_back(Load, thread, threads, roomCount, service.Port(), std::ref(seated),
                                 std::ref(tallies[thread]));
        }
        seated.wait();
        // From here the process's time covers service and load alike. Clearing the vector joins
        // the threads, and their own time is taken off below, which leaves the service's.
        all.Cpu = -CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        players.clear();
        all.Cpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    }
    for (const Tally& tally : tallies) {
        all.StatesSent += tally.StatesSent;
        all.Latencies.insert(all.Latencies.end(), tally.Latencies.begin(), tally.Latencies.end());
        all.BytesDown += tally.BytesDown;
        all.BytesUp += tally.BytesUp;
        all.Cpu -= tally.Cpu;
    }
    if (all.Latencies.empty()) throw Error("No state arrived in {} rooms", roomCount);
    std::ranges::sort(all.Latencies);
    const auto percentile = [&](double percent) {
        // With 1,000 sorted latencies, 99 % gives index 990. The minimum keeps 100 % inside the
        // vector.
        const auto index = static_cast<std::size_t>(static_cast<double>(all.Latencies.size()) * percent / 100);
        return 1000 * all.Latencies.at(std::min(index, all.Latencies.size() - 1));
    };
    const double playerSeconds = roomCount * kPlayersPerRoom * kSeconds;
    // One room sends 20 × 100 = 2,000 states, each meant for 19 others, so 38,000 arrivals are 100
    // %.
    const double delivered = 100.0 * std::ssize(all.Latencies) / (all.StatesSent * (kPlayersPerRoom - 1));
    // The goal is set for 50 full rooms on one core; the other counts show how the service scales.
    constexpr int kGoalRooms = 50;
    constexpr double kGoalDelivered = 99.9, kGoalLatency = 30;
    const bool isGoal = roomCount == kGoalRooms;
    const std::string name = fmt::format("rooms {:>3}: ", roomCount);
    bench::Report(name + "states delivered", delivered, "%",
                  isGoal ? std::optional(bench::Target::AtLeast(kGoalDelivered)) : std::nullopt);
    bench::Report(name + "state latency p50", percentile(50), "ms");
    bench::Report(name + "state latency p99", percentile(99), "ms",
                  isGoal ? std::optional(bench::Target::Below(kGoalLatency)) : std::nullopt);
    bench::Report(name + "service processor", 100 * all.Cpu / kSeconds, "% of core");
    bench::Report(name + "down per client", all.BytesDown / playerSeconds, "B/s");
    bench::Report(name + "up per client", all.BytesUp / playerSeconds, "B/s");
}

}  // namespace
}  // namespace tarnwick::net

int main(int argc, char** argv) try {
    using namespace tarnwick;
    std::vector<int> roomCounts{1, 10, 25, 50, 100};
    int serviceCore = 1;
    std::string loadCores = "2-5";
    CLI::App app("Full rooms of 20 simulated players against the room service, which keeps to one core.");
    app.add_option("--rooms", roomCounts, "Each count is one run")->capture_default_str()->delimiter(',');
    app.add_option("--service-core", serviceCore)->capture_default_str()->check(CLI::NonNegativeNumber);
    app.add_option("--load-cores", loadCores, "One thread of players each")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    for (const int rooms : roomCounts) net::FullRooms(rooms, serviceCore, bench::Cores(loadCores));
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return EXIT_FAILURE;
}
