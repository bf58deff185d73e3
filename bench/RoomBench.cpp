/// Full rooms of simulated players against the real room service, over loopback.
///
/// Each player streams an avatar's state at 20 Hz, makes 4 remote calls and publishes 1 KB of properties a second.
/// Latency runs from a state's writing to its reading by another player, so it includes the players' own polling.

#include <benchmark/benchmark.h>

#include <ctime>
#include <latch>
#include <list>
#include <thread>

#include "engine/base/Error.h"
#include "engine/net/SharedClock.h"
#include "host/rooms/RoomService.h"
#include "support/OpenSeats.h"

namespace tarnwick::net {
namespace {

constexpr int kPlayersPerRoom = 20;
constexpr int kLoadThreads = 3;
constexpr int kTicksPerSecond = 20;
constexpr int kSeconds = 5;
constexpr double kDrainSeconds = 0.5;
constexpr std::size_t kStateBytes = 67;

double CpuSeconds(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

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
    SimulatedRoom(int number, std::uint16_t port) : _name(std::to_string(number)) {
        for (Player& player : _players) {
            _socket.Connect(*Socket::Resolve("127.0.0.1", port));
            player.Offset = Random::Value() / kTicksPerSecond;
        }
    }

    bool IsFull() const { return std::ranges::count(_players, 0, &Player::Actor) == 0; }

    void Receive(Tally& tally) {
        while (const std::optional<Socket::Event> event = _socket.Poll()) {
            if (event->Kind == Socket::Event::Kinds::Connected) {
                Send(event->Peer, messages::Hello{});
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
        tally.BytesDown += _socket.BytesReceived() - std::exchange(_bytesDown, _socket.BytesReceived());
        tally.BytesUp += _socket.BytesSent() - std::exchange(_bytesUp, _socket.BytesSent());
    }

    /// A tick's latency counts from when it was due, so that a load that falls behind cannot flatter the figures.
    void Play(double start, Tally& tally) {
        for (int peer = 0; peer < kPlayersPerRoom; ++peer) {
            Player& player = _players[peer];
            const double due = start + player.Offset + static_cast<double>(player.Ticks) / kTicksPerSecond;
            if (player.Ticks == kSeconds * kTicksPerSecond || due > SteadySeconds()) continue;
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

void Load(int thread, int roomCount, std::uint16_t port, std::latch& seated, Tally& tally) {
    constexpr std::chrono::milliseconds kPause{1};
    constexpr double kSecondsToJoin = 30;
    std::list<SimulatedRoom> rooms;
    for (int number = thread; number < roomCount; number += kLoadThreads) rooms.emplace_back(number, port);
    const auto receive = [&] {
        for (SimulatedRoom& room : rooms) room.Receive(tally);
        std::this_thread::sleep_for(kPause);
    };
    for (const double start = SteadySeconds(); !std::ranges::all_of(rooms, &SimulatedRoom::IsFull); receive())
        if (SteadySeconds() > start + kSecondsToJoin) throw Error("The rooms do not fill");
    for (seated.count_down(); !seated.try_wait();) receive();

    tally = {.Cpu = -CpuSeconds(CLOCK_THREAD_CPUTIME_ID)};
    tally.Latencies.reserve(rooms.size() * kPlayersPerRoom * kPlayersPerRoom * kSeconds * kTicksPerSecond);
    for (const double start = SteadySeconds(); SteadySeconds() < start + kSeconds + kDrainSeconds; receive())
        for (SimulatedRoom& room : rooms) room.Play(start, tally);
    tally.Cpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

void FullRooms(benchmark::State& state) {
    const auto roomCount = static_cast<int>(state.range(0));
    OpenSeats seats;
    const host::RoomService service("127.0.0.1", 0, seats);
    std::array<Tally, kLoadThreads> tallies;
    Tally all;
    for ([[maybe_unused]] const auto once : state) {
        std::latch seated(kLoadThreads);
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < kLoadThreads; ++thread)
            threads.emplace_back(Load, thread, roomCount, service.Port(), std::ref(seated), std::ref(tallies[thread]));
        seated.wait();
        all.Cpu = -CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        threads.clear();
        all.Cpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    }
    for (const Tally& tally : tallies) {
        all.StatesSent += tally.StatesSent;
        all.Latencies.insert(all.Latencies.end(), tally.Latencies.begin(), tally.Latencies.end());
        all.BytesDown += tally.BytesDown;
        all.BytesUp += tally.BytesUp;
        all.Cpu -= tally.Cpu;
    }
    std::ranges::sort(all.Latencies);
    const auto percentile = [&](std::size_t percent) {
        return 1000 * all.Latencies.at(all.Latencies.size() * percent / 100);
    };
    const double playerSeconds = roomCount * kPlayersPerRoom * kSeconds;
    state.counters = {{"delivered_%", 100.0 * std::ssize(all.Latencies) / (all.StatesSent * (kPlayersPerRoom - 1))},
                      {"p50_ms", percentile(50)},
                      {"p99_ms", percentile(99)},
                      {"service_cpu_%", 100 * all.Cpu / kSeconds},
                      {"down_B/s", all.BytesDown / playerSeconds},
                      {"up_B/s", all.BytesUp / playerSeconds}};
}
BENCHMARK(FullRooms)->Arg(1)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tarnwick::net

BENCHMARK_MAIN();
