/// Times the launch of the game against a real tarnwick-host over loopback: from the first scene to a usable lobby,
/// signed in, with the overlay gone. Start-up itself waits 1.5 s of that (the boot scene's second and the lobby's
/// half second). Each run is a fresh client; the first is a new player, the others sign that player in again.
#include <CLI/CLI.hpp>

#include "Figures.h"
#include "Game.h"
#include "game/core/GameController.h"
#include "game/core/LoadingController.h"
#include "support/TemporaryFolder.h"

namespace {

using namespace tarnwick;
using WallSeconds = std::chrono::duration<double>;

bool IsInLobby() {
    return GameController::IsInit && LoadingController::Instance && !LoadingController::Instance->GetNode().IsActive();
}

/// Returns the time to the lobby, or nothing when it was not reached in `limit`.
std::optional<WallSeconds> LaunchOnce(const std::string& server, const std::filesystem::path& data, bool isDrawn,
                                      WallSeconds limit) {
    GameController::IsInit = false;
    LoadSceneOnStart::IsLoading = LoadSceneOnStart::IsLoaded = false;
    const LaunchOptions options = bench::PlayerOptions(server, data);
    Application::Options setUp = options.ForApplication();
    setUp.Screen->IsOffscreen = true;
    if (!isDrawn) setUp.Screen.reset();

    const auto start = std::chrono::steady_clock::now();
    const auto application = bench::OpenGame(setUp);
    options.Launch(application->GetWorld());
    while (!IsInLobby()) {
        if (std::chrono::steady_clock::now() - start > limit) return std::nullopt;
        application->RunFrame();
    }
    return std::chrono::steady_clock::now() - start;
}

}  // namespace

int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape): a failure ends the run with its message
    int runs = 5;
    bool isDrawn = true;
    CLI::App command("Launch to a usable lobby, against a real host on loopback.");
    command.add_option("--runs", runs, "How many launches")->capture_default_str();
    command.add_flag("!--no-draw", isDrawn, "Runs without drawing");
    CLI11_PARSE(command, argc, argv);

    try {
        const HostFolder folder;
        bench::EnsureTexts(folder);
        HostProcess host(folder);
        const TemporaryFolder data;
        const std::string server = fmt::format("127.0.0.1:{}", host.Port());

        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            const auto time = LaunchOnce(server, data.Path(), isDrawn, WallSeconds(20));
            if (!time) throw Error("Run {} did not reach the lobby in 20 s", run + 1);
            fmt::print("launch {} ({}): {:.3f} s\n", run + 1, run == 0 ? "new player" : "same player", time->count());
            times.push_back(time->count());
        }
        std::ranges::sort(times);
        fmt::print("launch to lobby: median {:.3f} s, best {:.3f} s, worst {:.3f} s over {} runs\n",
                   times[times.size() / 2], times.front(), times.back(), times.size());
        bench::Report("launch to a usable lobby, median", times[times.size() / 2], "s");
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
