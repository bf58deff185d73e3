/*
 * Runs the host until SIGINT or SIGTERM arrives or, if asked for, until it has been idle long
 * enough. The options are complete before Serve builds the host, and the host lives as long as
 * that call does. Errors from either end up as one line on stderr and a failing exit status.
 */
#include <sys/resource.h>

#include <csignal>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "engine/base/Paths.h"
#include "game/backend/Envelopes.h"
#include "host/Host.h"

using namespace tarnwick;

namespace {

/// Each connection is an open file, and the usual soft limit is 1,024.
void RaiseOpenFileLimit() {
    // A process may raise its soft limit up to the hard one without privileges. If either call
    // fails, the host runs with the limit it has.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

void Serve(const host::HostOptions& options, std::optional<int> idleSeconds) {
    // Blocked before the host's threads exist, so that these signals reach the wait below and nothing else.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    // Without this, writing to a connection that the other side has closed could end the process;
    // now the write returns an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    RaiseOpenFileLimit();

    const host::Host host(options);
    fmt::print("Tarnwick host is ready on {}:{}\n", options.Listen, host.Port());
    // Output to a pipe is buffered, so a program that waits for this line would not see it without
    // the flush.
    std::fflush(stdout);

    const timespec second{.tv_sec = 1};
    // A stop signal returns its number and ends the loop. A second without one returns -1, and
    // then the idle time is looked at, so an idle stop can come about a second late.
    while (sigtimedwait(&stops, nullptr, &second) < 0) {
        if (idleSeconds && host.IdleTime() >= std::chrono::seconds(*idleSeconds)) break;
    }
}

}  // namespace

int main(int argc, char** argv) try {
    host::HostOptions options{.Data = Paths::UserData() / "host", .Content = {Paths::CompiledContent()}};
    std::optional<int> idleSeconds;

    CLI::App app("The backend, the content and the rooms of Tarnwick, on one port.");
    app.add_option("--listen", options.Listen, "The address to listen on; 0.0.0.0 lets other machines in")
        ->capture_default_str();
    app.add_option("--port", options.Port, "0 takes any free port")->capture_default_str();
    app.add_option("--data", options.Data, "The folder of the database and the clients' log")->capture_default_str();
    app.add_option("--content", options.Content, "The compiled content; the first folder that has a file supplies it");
    app.add_option("--tweak", options.Tweaks, "Changes the game data for this run, as in mode.*.duration=60")
        ->type_name("PATH=JSON")
        ->allow_extra_args(false);
    app.add_option("--exit-when-idle", idleSeconds, "Stops after that long without a request")
        ->type_name("SECONDS")
        ->check(CLI::PositiveNumber);
    app.add_option("--phrase", ServerResponse::Phrase, "The payload cipher's pass phrase; clients need the same")
        ->envname("TARNWICK_PHRASE");
    app.add_flag("--dev", options.IsDev, "Allows the developer panel to create chips");
    CLI11_PARSE(app, argc, argv);

    Serve(options, idleSeconds);
} catch (const std::exception& error) {
    fmt::print(stderr, "tarnwick-host: {}\n", error.what());
    return EXIT_FAILURE;
}
