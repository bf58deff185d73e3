/// Loads a real tarnwick-host over loopback. Every connection is a player of its own who sends the next request as
/// soon as the last is answered, so the latencies are those of a saturated host.
#include <sys/resource.h>

#include <fstream>

#include <CLI/CLI.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

#include "Figures.h"
#include "engine/net/WebRequest.h"
#include "game/backend/Envelopes.h"
#include "support/HostProcess.h"

namespace {

using namespace tarnwick;
namespace asio = boost::asio;
namespace http = boost::beast::http;
using std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// A coroutine holds a reference to its player across every suspension, so a Player must stay at
// its address until that coroutine has ended.
struct Player {
    asio::ip::tcp::socket Socket;
    // Lives as long as the connection, because a read may take in bytes past the end of one
    // response, and the next read has to start with them.
    boost::beast::flat_buffer Buffer;
    std::string Token;

    /// Returns the reply's body. Anything but "OK" ends the benchmark: a refusal is cheap and must not count.
    asio::awaitable<std::string> Ask(const std::string& query) {
        // The token goes straight after the query, so a query must end in "?" or "&":
        // "player/get?" becomes "player/get?token=...". During sign-in the token is still empty.
        const std::string request =
            fmt::format("GET /server/api/{}token={} HTTP/1.1\r\nHost: bench\r\n\r\n", query, Token);
        co_await asio::async_write(Socket, asio::buffer(request), asio::use_awaitable);
        http::response<http::string_body> response;
        co_await http::async_read(Socket, Buffer, response, asio::use_awaitable);
        if (!response.body().starts_with(R"({"Code":"OK")")) throw Error("{} got {}", query, response.body());
        co_return std::move(response.body());
    }
};

asio::awaitable<void> SignIn(Player& player, std::uint16_t port, std::size_t number) {
    co_await player.Socket.async_connect({asio::ip::address_v4::loopback(), port}, asio::use_awaitable);
    const std::string payload = net::EscapeUrl(fmt::format(R"({{"u": "device {}"}})", number));
    const std::string reply = co_await player.Ask("player/auth?platform=3&payload=" + payload + "&");
    // Data is JSON text inside the JSON reply, hence the second parse.
    player.Token = ParseJson(FromJson<ServerResponse>(reply).Data).at("Token");
}

// The query is taken by value so that it lives in the coroutine's frame; a reference to the
// caller's temporary would dangle after the first suspension.
asio::awaitable<void> Repeat(Player& player, std::string query, steady_clock::time_point end,
                             std::vector<Milliseconds>& latencies) {
    // The end is checked only before a request starts, so one that is under way at the end is
    // still finished and counted.
    for (auto start = steady_clock::now(); start < end;) {
        co_await player.Ask(query);
        const auto now = steady_clock::now();
        // Each reply's time is also the next request's start: with start at 10 ms and now at 14
        // ms, this records 4 ms and moves start to 14 ms.
        latencies.emplace_back(now - std::exchange(start, now));
    }
}

// Reads the peak resident size, which the kernel gives in KiB. The process must still be running;
// without the entry the result is 0.
double PeakMebibytes(pid_t process) {
    std::ifstream status(fmt::format("/proc/{}/status", process));
    double kibibytes = 0;
    for (std::string word; status >> word && word != "VmHWM:";) {
    }
    status >> kibibytes;
    return kibibytes / 1024;
}

void Run(std::size_t connections, std::chrono::seconds duration) {
    const HostFolder folder;
    const HostProcess host(folder, {"--tweak", "rules.start.coins=100000000", "--tweak", "item.gr_1_1.features.QT=1"});
    // One thread runs all the coroutines, so they can append to the same latencies without a lock.
    asio::io_context context(1);
    std::vector<Player> players;
    players.reserve(connections);
    for (std::size_t i = 0; i < connections; ++i) players.push_back({asio::ip::tcp::socket(context)});
    const auto everyone = [&](const auto& task) {
        // An exception that leaves a coroutine is thrown again here and so comes out of
        // context.run(), which ends the whole run.
        const auto rethrow = [](const std::exception_ptr& error) {
            if (error) std::rethrow_exception(error);
        };
        for (std::size_t i = 0; i < players.size(); ++i) asio::co_spawn(context, task(players[i], i), rethrow);
        // A context that has run out of work stays stopped, and without this the next run() would
        // return at once.
        context.restart();
        context.run();
    };
    everyone([&](Player& player, std::size_t number) { return SignIn(player, host.Port(), number); });

    fmt::print("{} connections, {} s each\n{:<28}{:>12}{:>10}{:>10}\n", connections, duration.count(), "", "requests/s",
               "p50 ms", "p99 ms");
    for (const auto& [name, query] :
         {std::pair("player/online", "player/online?"), std::pair("player/get", "player/get?"),
          std::pair("items/buy (durable write)", "items/buy?itemId=gr_1_1&amount=1&")}) {
        std::vector<Milliseconds> latencies;
        const auto start = steady_clock::now();
        everyone([&, query = query](Player& player, std::size_t) {
            return Repeat(player, query, start + duration, latencies);
        });
        // Taken after the last reply, so the late requests are weighed against the time they
        // really took.
        const std::chrono::duration<double> elapsed = steady_clock::now() - start;
        std::ranges::sort(latencies);
        const auto percentile = [&](std::size_t percent) {
            // Needs the sorted list: of 1000 latencies, percent 99 picks index 990.
            return latencies.at(latencies.size() * percent / 100).count();
        };
        fmt::print("{:<28}{:>12.0f}{:>10.1f}{:>10.1f}\n", name, static_cast<double>(latencies.size()) / elapsed.count(),
                   percentile(50), percentile(99));
        const std::string figure = fmt::format("api: {}", name);
        bench::Report(figure + ", requests", static_cast<double>(latencies.size()) / elapsed.count(), "/s");
        bench::Report(figure + ", p99", percentile(99), "ms");
    }
    bench::Report("api: the host's peak memory", PeakMebibytes(host.Id()), "MiB");
}

}  // namespace

int main(int argc, char** argv) try {
    std::size_t connections = 2000;
    int seconds = 5;
    CLI::App app("Measures the backend API. The database lies in TMPDIR, which should be a real disk.");
    app.add_option("--connections", connections)->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--seconds", seconds, "For each kind of request")->capture_default_str()->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    // Each connection takes a file descriptor, and the usual soft limit is below the default of
    // 2000 connections. This comes before Run because a child process inherits the limit.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    Run(connections, std::chrono::seconds(seconds));
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return EXIT_FAILURE;
}
