/// A 20-player fight on the largest map, as one of its players sees it. This program is that player: the whole game
/// in a window of the display in DISPLAY, drawn with the frame cap off, started as a new player would start it. It
/// times the lobby, the arsenal, the way from a mode card to standing in the map, and then the fight.
///
/// The 19 others are tarnwick-drive processes without drawing, against the same real host over loopback. They and the
/// host keep to cores of their own, away from this program's, so that their load stays out of its figures. In the
/// market square they walk, come back after they die, and fire at each other, while this player watches the square
/// from its edge and fires into it too.
///
/// "Drawing" is the painting of the frame and its presenting; the rest of a frame is the game's own work.
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <thread>

#include <CLI/CLI.hpp>

#include "Cores.h"
#include "Figures.h"
#include "Game.h"
#include "drive/Driver.h"
#include "engine/render/Painter.h"
#include "game/avatar/PlayerController.h"
#include "game/battle/BattleController.h"
#include "support/TemporaryFolder.h"

namespace {

using namespace tarnwick;
using drive::Json;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kPlayers = 20;
/// The open ground of Gull Harbour's market square: its middle and the radius within which the others walk.
constexpr Vector3 kSquare{0, 0, -2};
constexpr float kSquareRadius = 5.5f;
/// Where this player stands: on the square's west edge, looking across it.
constexpr Vector3 kLookout{-11, 0, -2};
constexpr float kChest = 1.3f;
/// How often this player fires into the square.
constexpr double kShotSeconds = 0.5;

/// The host's tweaks that leave Team to one map alone, so that every player lands in one room there, and keep its
/// round going for the whole run.
std::vector<std::string> TweaksForOneMap(const std::string& map) {
    const auto arenas = nlohmann::json::parse(ReadFile(Paths::Repository() / "content/data/maps.json"));
    if (!arenas.contains(map)) throw Error("There is no map {} in content/data/maps.json", map);
    // The order of the modes' flags, as the game data holds them.
    const std::vector<std::string> order{"Deathmatch", "Team", "CapturePoint", "Duel", "CaptureFlag"};
    std::vector<std::string> tweaks{"--tweak", "mode.Team.duration=3600"};
    for (const auto& [name, arena] : arenas.items()) {
        if (name == map) continue;
        std::vector<int> flags;
        for (const std::string& mode : order) {
            const auto& allowed = arena.at("modes");
            flags.push_back(mode != "Team" && std::find(allowed.begin(), allowed.end(), mode) != allowed.end() ? 1 : 0);
        }
        tweaks.insert(tweaks.end(), {"--tweak", fmt::format("world.{}.modes=[{}]", name, fmt::join(flags, ","))});
    }
    return tweaks;
}

/// One tarnwick-drive process: a line of command in, a line of JSON out.
class Peer {
public:
    Peer(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
        std::vector<std::string> words{(Paths::Programs() / "tarnwick-drive").string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        int input[2], output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) throw Error("Cannot make a pipe");
        _id = fork();
        if (_id < 0) throw Error("Cannot start tarnwick-drive");
        if (_id == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int errors = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(input[0], STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            if (errors >= 0) dup2(errors, STDERR_FILENO);
            execv(argv[0], argv.data());
            _exit(EXIT_FAILURE);
        }
        close(input[0]);
        close(output[1]);
        _in = input[1];
        _out = output[0];
        fcntl(_out, F_SETFL, O_NONBLOCK);
    }
    Peer(const Peer&) = delete;
    ~Peer() {
        constexpr std::string_view kQuit = "quit\n";
        [[maybe_unused]] const auto sent = write(_in, kQuit.data(), kQuit.size());
        close(_in);
        close(_out);
        for (int tries = 0; tries < 50 && waitpid(_id, nullptr, WNOHANG) == 0; ++tries) usleep(100'000);
        if (waitpid(_id, nullptr, WNOHANG) == 0) {
            kill(_id, SIGKILL);
            waitpid(_id, nullptr, 0);
        }
    }

    void Send(const std::string& command) {
        const std::string line = command + "\n";
        if (write(_in, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            throw Error("A peer has stopped taking commands");
        }
        ++_waiting;
    }

    bool IsIdle() const { return _waiting == 0; }

    /// Takes the answers that have come, without waiting; returns the last one.
    std::optional<Json> Collect() {
        std::array<char, 65536> buffer;
        for (ssize_t count; (count = read(_out, buffer.data(), buffer.size())) > 0;) _text.append(buffer.data(), count);
        std::optional<Json> last;
        for (std::size_t end; (end = _text.find('\n')) != std::string::npos; _text.erase(0, end + 1)) {
            last = Json::parse(_text.substr(0, end), nullptr, false);
            --_waiting;
        }
        return last;
    }

    /// Sends a command and waits for its answer. Throws when there is none within the time, or it is not "ok".
    Json Ask(const std::string& command, double seconds = 30) {
        if (!IsIdle()) throw Error("A peer is still busy");
        Send(command);
        const auto end = Clock::now() + Seconds(seconds);
        for (;;) {
            if (auto answer = Collect(); answer && IsIdle()) {
                if (!answer->value("ok", false)) throw Error("{}: {}", command, answer->value("error", answer->dump()));
                return *answer;
            }
            if (Clock::now() > end) throw Error("{}: no answer within {} s", command, seconds);
            pollfd wait{_out, POLLIN, 0};
            poll(&wait, 1, 50);
        }
    }

private:
    pid_t _id = 0;
    int _in = -1, _out = -1;
    std::string _text;
    int _waiting = 0;
};

bool InRound(const Json& state) {
    return state.value("room_state", "") == "RoundActive" && state.value("player_state", "") == "Entered";
}

/// Processor seconds that this process's threads have used: the main thread's, and the software renderer's together.
/// Unlike wall time, it does not grow when other programs take the cores.
struct ProcessorTime {
    double Main = 0, Renderer = 0;
    /// The process's minor page faults: each is a page that the allocator or the driver touched for the first time.
    double PageFaults = 0;

    static ProcessorTime Now() {
        ProcessorTime time;
        {
            std::ifstream stat("/proc/self/stat");
            std::string line;
            std::getline(stat, line);
            // After the name: state, ppid, pgrp, session, tty, tpgid, flags, then the minor faults.
            std::istringstream rest(line.substr(line.rfind(')') + 2));
            std::string word;
            for (int field = 0; field < 7; ++field) rest >> word;
            rest >> time.PageFaults;
        }
        const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream stat(task.path() / "stat");
            std::string line;
            std::getline(stat, line);
            const auto open = line.find('('), close = line.rfind(')');
            if (open == std::string::npos || close == std::string::npos) continue;
            const std::string name = line.substr(open + 1, close - open - 1);
            // After the name: state, then 10 numbers, then user and system time in ticks.
            std::istringstream rest(line.substr(close + 2));
            std::string word;
            for (int field = 0; field < 11; ++field) rest >> word;
            double user = 0, system = 0;
            rest >> user >> system;
            const double seconds = (user + system) / tick;
            if (task.path().filename() == std::to_string(getpid())) time.Main += seconds;
            if (name.starts_with("llvmpipe")) time.Renderer += seconds;
        }
        return time;
    }
};

/// Frame times in milliseconds.
struct Frames {
    std::vector<double> Total, Outside, Painting;
    ProcessorTime Start, End;

    void Add(const Application::FrameTimes& frame, double painting) {
        Total.push_back(1000 * frame.Total);
        Outside.push_back(1000 * (frame.Total - frame.Drawing));
        Painting.push_back(1000 * painting);
    }
    static double Percentile(std::vector<double> times, double percent) {
        if (times.empty()) throw Error("No frame was timed");
        std::ranges::sort(times);
        const auto index = static_cast<std::size_t>(static_cast<double>(times.size()) * percent / 100);
        return times[std::min(index, times.size() - 1)];
    }
    static double Mean(const std::vector<double>& times) {
        return std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    }
};

struct Memory {
    double ResidentMebibytes = 0, PeakMebibytes = 0;

    static Memory Now() {
        std::ifstream status("/proc/self/status");
        Memory memory;
        for (std::string word; status >> word;) {
            if (word == "VmRSS:") status >> memory.ResidentMebibytes;
            if (word == "VmHWM:") status >> memory.PeakMebibytes;
        }
        memory.ResidentMebibytes /= 1024;
        memory.PeakMebibytes /= 1024;
        return memory;
    }
};

/// Where the resident memory is, for the figure: the mappings by what they hold, the allocator's arenas, the threads
/// and the textures that the graphics driver keeps.
void PrintMemoryMap(const std::string& moment, const render::Painter& painter) {
    struct Group {
        double Kibibytes = 0;
        int Mappings = 0;
    };
    std::map<std::string, Group> groups;
    {
        std::ifstream smaps("/proc/self/smaps");
        std::string key;
        for (std::string line; std::getline(smaps, line);) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            if (first.find('-') != std::string::npos && first.back() != ':') {
                // A mapping's first line: range, permissions, offset, device, inode, then the file if there is one.
                std::string permissions, offset, device, inode, file;
                words >> permissions >> offset >> device >> inode;
                std::getline(words >> std::ws, file);
                const auto bounds = first.find('-');
                const double kib = static_cast<double>(std::stoull(first.substr(bounds + 1), nullptr, 16) -
                                                       std::stoull(first.substr(0, bounds), nullptr, 16)) /
                                   1024;
                if (file.empty()) {
                    // The allocator's arenas are reserved 64 MiB at a time; the driver's big blocks come one each.
                    key = kib >= 8192 ? "anonymous, large reservations" : "anonymous, small";
                } else {
                    key = std::filesystem::path(file).filename().string();
                    if (permissions.find('x') != std::string::npos) key += " (code)";
                }
                ++groups[key].Mappings;
            } else if (first == "Rss:") {
                double kib = 0;
                words >> kib;
                groups[key].Kibibytes += kib;
            }
        }
    }
    std::vector<std::pair<std::string, Group>> sorted(groups.begin(), groups.end());
    std::ranges::sort(sorted, [](const auto& a, const auto& b) { return a.second.Kibibytes > b.second.Kibibytes; });
    fmt::print("memory {}: resident {:.1f} MiB, peak {:.1f} MiB\n", moment, Memory::Now().ResidentMebibytes,
               Memory::Now().PeakMebibytes);
    double rest = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const auto& [name, group] = sorted[i];
        if (i < 14 && group.Kibibytes >= 512) {
            fmt::print("  {:>8.1f} MiB  {} ({} mappings)\n", group.Kibibytes / 1024, name, group.Mappings);
        } else {
            rest += group.Kibibytes;
        }
    }
    fmt::print("  {:>8.1f} MiB  the rest\n", rest / 1024);

    const struct mallinfo2 heap = mallinfo2();
    constexpr double kMiB = 1 << 20;
    fmt::print(
        "  allocator: {:.1f} MiB in its arenas ({:.1f} MiB free in them), {:.1f} MiB in {} blocks of their own\n",
        static_cast<double>(heap.arena) / kMiB, static_cast<double>(heap.fordblks) / kMiB,
        static_cast<double>(heap.hblkhd) / kMiB, heap.hblks);
    char* xml = nullptr;
    size_t xmlSize = 0;
    if (FILE* stream = open_memstream(&xml, &xmlSize)) {
        malloc_info(0, stream);
        std::fclose(stream);
        const std::string text(xml, xmlSize);
        std::free(xml);  // NOLINT(cppcoreguidelines-no-malloc): open_memstream's buffer
        int arenas = 0;
        for (size_t at = 0; (at = text.find("<heap nr=", at)) != std::string::npos; ++at) ++arenas;
        fmt::print("  allocator: {} arenas\n", arenas);
    }

    std::map<std::string, int> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm") >> std::ws, name);
        ++threads[name.substr(0, name.find_first_of("0123456789"))];
    }
    fmt::print("  threads:");
    for (const auto& [name, count] : threads) fmt::print(" {} x{}", name, count);
    fmt::print("\n");

    std::vector<render::Painter::HeldTexture> textures = painter.HeldTextures();
    std::ranges::sort(textures, [](const auto& a, const auto& b) { return a.Bytes > b.Bytes; });
    size_t total = 0;
    for (const auto& texture : textures) total += texture.Bytes;
    fmt::print("  textures in the driver: {} taking {:.1f} MiB\n", textures.size(), static_cast<double>(total) / kMiB);
    for (size_t i = 0; i < textures.size() && textures[i].Bytes >= (1 << 20); ++i) {
        const auto& texture = textures[i];
        fmt::print("  {:>8.1f} MiB  {} {}x{}x{}{}\n", static_cast<double>(texture.Bytes) / kMiB,
                   texture.Name.empty() ? "(made at run time)" : texture.Name, texture.Size.x, texture.Size.y,
                   texture.Layers, texture.HasMipmaps ? " with mipmaps" : "");
    }
    std::fflush(stdout);
}

struct Options {
    std::string Map = "harbour";
    /// Without a choice, the measured player has the first half of the cores, and the rest of the fight the others.
    std::string ClientCores, OtherCores;
    double Seconds = 30;
    double ScreenSeconds = 5;
    /// Screenshots of the lobby, the arsenal and the fight, as NAME-lobby.png and so on.
    std::string Shots;
};

class Fight {
public:
    explicit Fight(const Options& options) : _options(options) {}

    void Run() {
        const std::vector<int> clientCores = bench::Cores(_options.ClientCores);
        bench::KeepTo(bench::Cores(_options.OtherCores));
        const HostFolder folder;
        bench::EnsureTexts(folder);
        std::vector<std::string> arguments{"--content", Paths::CompiledContent().string()};
        const std::vector<std::string> tweaks = TweaksForOneMap(_options.Map);
        arguments.insert(arguments.end(), tweaks.begin(), tweaks.end());
        HostProcess host(folder, arguments);
        const std::string server = fmt::format("127.0.0.1:{}", host.Port());
        fmt::print("host on port {}; {} others on cores {}\n", host.Port(), kPlayers - 1, _options.OtherCores);
        StartOthers(server);

        // The software renderer's threads start with the window, and keep to this program's cores with it.
        bench::KeepTo(clientCores);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("LP_NUM_THREADS", std::to_string(clientCores.size()).c_str(), 0);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (!std::getenv("DISPLAY")) throw Error("There is no DISPLAY: run under Xvfb at 1280x720");

        const TemporaryFolder data;
        LaunchOptions launch = bench::PlayerOptions(server, data.Path());
        launch.Overrides["frame_cap"] = "false";
        const auto application = bench::OpenGame(launch.ForApplication());
        drive::Driver driver(application->GetWorld(), [&] {
            application->RunFrame();
            NotePeak();
            if (_timing) {
                _timing->Add(application->LastFrame(),
                             application->GetWorld().Get<render::Painter>().LastPaintSeconds());
            }
        });
        launch.Launch(application->GetWorld());
        Play(driver);
    }

private:
    /// The phase in which the resident memory was highest, for the peak figure.
    void NotePeak() {
        if (++_frame % 5 != 0) return;
        std::ifstream statm("/proc/self/statm");
        double pages = 0, resident = 0;
        statm >> pages >> resident;
        const double mebibytes = resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
        if (mebibytes > _peak) {
            _peak = mebibytes;
            _peakPhase = _phase;
        }
    }

    void PrintMemory(const std::string& moment, drive::Driver& driver) {
        _phase = moment;
        PrintMemoryMap(moment, driver.GetWorld().Get<render::Painter>());
    }

    void StartOthers(const std::string& server) {
        for (int i = 1; i < kPlayers; ++i) {
            _others.push_back(
                std::make_unique<Peer>(std::vector<std::string>{"--no-draw", "--scene", "empty", "--server", server},
                                       _logs.Path() / fmt::format("other-{}.log", i)));
        }
        std::size_t ready = 0;
        try {
            for (; ready < _others.size(); ++ready) _others[ready]->Ask("battle start Team " + _options.Map);
            const auto end = Clock::now() + Seconds(180);
            for (ready = 0; ready < _others.size();) {
                if (InRound(_others[ready]->Ask("state"))) {
                    ++ready;
                } else if (Clock::now() > end) {
                    throw Error("Only {} of the others are in the round after 180 s", ready);
                } else {
                    usleep(200'000);
                }
            }
        } catch (const Error& error) {
            const std::string log = ReadFile(_logs.Path() / fmt::format("other-{}.log", ready + 1));
            throw Error("{}; the log of other {} ends:\n{}", error.what(), ready + 1,
                        log.substr(log.size() - std::min<std::size_t>(log.size(), 3000)));
        }
        fmt::print("{} others are fighting in {}\n", _others.size(), _options.Map);
    }

    /// Runs frames for that long, in the fight or only looking, and returns their times.
    Frames Watch(drive::Driver& driver, double seconds, bool isFighting = false) {
        Frames frames;
        _timing = &frames;
        frames.Start = ProcessorTime::Now();
        if (isFighting) {
            Fighting(driver, seconds);
        } else {
            for (const auto end = Clock::now() + Seconds(seconds); Clock::now() < end;) driver.RunFrame();
        }
        frames.End = ProcessorTime::Now();
        _timing = nullptr;
        return frames;
    }

    void ReportScreen(const std::string& name, const Frames& frames, double seconds) {
        bench::Report(name + ": frame rate", static_cast<double>(frames.Total.size()) / seconds, "frames/s",
                      bench::Target::AtLeast(100));
        bench::Report(name + ": frame p99", Frames::Percentile(frames.Total, 99), "ms");
        Explain(name, frames);
    }

    /// Where the frames' time went, for a figure that is missed.
    static void Explain(const std::string& name, const Frames& frames) {
        const double count = static_cast<double>(frames.Total.size());
        const double painting = Frames::Mean(frames.Painting), outside = Frames::Mean(frames.Outside);
        fmt::print(
            "{} per frame: {:.2f} ms painting, {:.2f} ms presenting (where the software renderer finishes), "
            "{:.2f} ms of the game's own; processor time {:.2f} ms on the main thread, {:.2f} ms in the "
            "renderer's {} threads; {:.0f} page faults\n",
            name, painting, Frames::Mean(frames.Total) - outside - painting, outside,
            1000 * (frames.End.Main - frames.Start.Main) / count,
            1000 * (frames.End.Renderer - frames.Start.Renderer) / count, std::getenv("LP_NUM_THREADS"),
            (frames.End.PageFaults - frames.Start.PageFaults) / count);
        std::fflush(stdout);
    }

    void Play(drive::Driver& driver) {
        const auto run = [&](const std::string& command) { return driver.Run(command); };
        run("until Lobby/privacy/panel/button close 60");
        run("tap Lobby/privacy/panel/button close");
        run("until Tutor/Core/close button 20");
        run("tap Tutor/Core/close button");
        const auto inLobby = [&] {
            const Json state = run("state");
            return state.value("screen", "") == "Lobby" && state.value("signed_in", false);
        };
        for (const auto end = Clock::now() + Seconds(30); !inLobby(); driver.RunFrame()) {
            if (Clock::now() > end) throw Error("The lobby did not come");
        }
        // Its pictures and the figure settle first.
        Watch(driver, 1);
        ReportScreen("lobby", Watch(driver, _options.ScreenSeconds), _options.ScreenSeconds);
        Shoot(driver, "lobby");
        PrintMemory("in the lobby", driver);

        run("tap Lobby/bottom/arsenal");
        run("until arsenal_item/top left text 20");
        Watch(driver, 1);
        ReportScreen("arsenal", Watch(driver, _options.ScreenSeconds), _options.ScreenSeconds);
        Shoot(driver, "arsenal");
        PrintMemory("in the arsenal", driver);
        run("tap Arsenal/back button");
        _phase = "from the arsenal to the map";

        run("until Lobby/bottom/battle 20");
        run("tap Lobby/bottom/battle");
        run("until MapChooser/Scroll View/Viewport/Content/Team 20");
        const auto tapped = Clock::now();
        run("tap MapChooser/Scroll View/Viewport/Content/Team");
        for (;;) {
            if (IsStanding()) break;
            if (Clock::now() > tapped + Seconds(60)) throw Error("Not standing in the map 60 s after the mode card");
            driver.RunFrame();
        }
        bench::Report("mode card to standing in the map", Seconds(Clock::now() - tapped).count(), "s",
                      bench::Target::AtMost(1.5));

        const Json state = run("state");
        const std::size_t players = state.at("players").size();
        if (players < kPlayers) throw Error("Only {} players are in the room", players);

        PrintMemory("standing in the map", driver);
        Stand(driver);
        Fighting(driver, 3);
        const Frames frames = Watch(driver, _options.Seconds, true);
        const Memory memory = Memory::Now();
        Shoot(driver, "fight");
        PrintMemory("at the end of the fight", driver);
        fmt::print("the resident memory was highest, {:.1f} MiB, after \"{}\"\n", _peak, _peakPhase);

        const double median = Frames::Percentile(frames.Total, 50);
        bench::Report("fight: median frame rate", 1000 / median, "frames/s", bench::Target::AtLeast(70));
        bench::Report("fight: frame p99", Frames::Percentile(frames.Total, 99), "ms", bench::Target::Below(25));
        bench::Report("fight: outside drawing, mean", Frames::Mean(frames.Outside), "ms/frame",
                      bench::Target::AtMost(2));
        bench::Report("fight: outside drawing, p99", Frames::Percentile(frames.Outside, 99), "ms");
        bench::Report("fight: resident memory", memory.ResidentMebibytes, "MiB", bench::Target::AtMost(250));
        bench::Report("fight: peak resident memory", memory.PeakMebibytes, "MiB");
        Explain("fight", frames);
        fmt::print(
            "{} frames in {:.0f} s; {} players in the room; this player died {} times, the others' commands "
            "failed {} times (mostly while dead)\n",
            frames.Total.size(), _options.Seconds, players, _deaths, _failures);
    }

    void Shoot(drive::Driver& driver, const std::string& what) const {
        if (!_options.Shots.empty()) driver.Run(fmt::format("shot {}-{}.png", _options.Shots, what));
    }

    bool IsStanding() const {
        const BattleController* battle = BattleController::Instance.Get();
        return battle && battle->PlayerController && battle->PlayerController->IsActive && battle->PlayerModel &&
               !battle->PlayerModel->IsDead();
    }

    static std::string Point(Vector3 at) { return fmt::format("{:.2f} {:.2f} {:.2f}", at.x, at.y, at.z); }

    Vector3 InSquare() {
        std::uniform_real_distribution<float> angle(0, 2 * glm::pi<float>()), radius(0, 1);
        const float a = angle(_random), r = kSquareRadius * std::sqrt(radius(_random));
        return kSquare + Vector3{r * std::cos(a), 0, r * std::sin(a)};
    }

    /// This player on the square's edge, looking into it.
    void Stand(drive::Driver& driver) {
        driver.Run("place " + Point(kLookout));
        driver.Run("face " + Point(kSquare + Vector3{0, kChest, 0}));
    }

    /// The next thing that another player does: back to the square now and then (after a death, mostly), a few
    /// steps, a shot across the square away from this player, whom the others spare so that its view stays put.
    std::string NextMove(std::size_t other) {
        Vector3& at = _spots[other];
        const int step = _steps[other]++;
        if (step % 8 == 0) {
            at = InSquare();
            return "place " + Point(at);
        }
        if (step % 2 == 1) {
            at = InSquare();
            return "walk " + Point(at);
        }
        Vector3 target = InSquare() + Vector3{0, kChest, 0};
        target.x = std::max(target.x, at.x + 2);
        return "fire " + Point(target);
    }

    void Fighting(drive::Driver& driver, double seconds) {
        _spots.resize(_others.size());
        _steps.resize(_others.size());
        const auto end = Clock::now() + Seconds(seconds);
        auto nextShot = Clock::now();
        bool wasStanding = true;
        while (Clock::now() < end) {
            for (std::size_t i = 0; i < _others.size(); ++i) {
                Peer& other = *_others[i];
                if (const auto answer = other.Collect(); answer && !answer->value("ok", false)) ++_failures;
                if (other.IsIdle()) other.Send(NextMove(i));
            }
            const bool isStanding = IsStanding();
            if (isStanding && !wasStanding) Stand(driver);
            if (!isStanding && wasStanding) ++_deaths;
            wasStanding = isStanding;
            if (isStanding && Clock::now() >= nextShot) {
                driver.Run("fire " + Point(InSquare() + Vector3{0, kChest, 0}));
                nextShot += std::chrono::duration_cast<Clock::duration>(Seconds(kShotSeconds));
            }
            driver.RunFrame();
        }
    }

    Options _options;
    TemporaryFolder _logs;
    std::vector<std::unique_ptr<Peer>> _others;
    std::vector<Vector3> _spots;
    std::vector<int> _steps;
    Frames* _timing = nullptr;
    std::mt19937 _random{20};
    int _deaths = 0, _failures = 0;
    std::string _phase = "starting";
    std::string _peakPhase;
    double _peak = 0;
    long _frame = 0;
};

}  // namespace

int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape): a failure ends the run with its message
    // A peer that has died must not end this program as it writes to it.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    CLI::App command(
        "A 20-player fight on the largest map, seen by a real client in a window; the others are "
        "driver clients on other cores.");
    command.add_option("--map", options.Map, "The largest map")->capture_default_str();
    command.add_option("--client-cores", options.ClientCores, "This player's cores, drawing included (such as 0-3)");
    command.add_option("--other-cores", options.OtherCores, "The host's and the other players' cores (such as 4-7)");
    command.add_option("--seconds", options.Seconds, "How long the fight is timed")->capture_default_str();
    command.add_option("--screen-seconds", options.ScreenSeconds, "How long the lobby and the arsenal are timed")
        ->capture_default_str();
    command.add_option("--shots", options.Shots, "Screenshots as NAME-lobby.png, NAME-arsenal.png, NAME-fight.png");
    CLI11_PARSE(command, argc, argv);
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    if (options.ClientCores.empty()) options.ClientCores = fmt::format("0-{}", std::max(cores / 2, 1) - 1);
    if (options.OtherCores.empty())
        options.OtherCores = fmt::format("{}-{}", std::max(cores / 2, 1), std::max(cores, 2) - 1);
    try {
        Fight(options).Run();
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
