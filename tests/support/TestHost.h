#pragma once

#include <atomic>
#include <cstdlib>
#include <optional>

#include "compiler/data/GameDataCompiler.h"
#include "engine/base/Error.h"
#include "engine/base/Paths.h"
#include "host/Host.h"
#include "support/TemporaryFolder.h"

namespace tarnwick {

/// A temporary folder for a host to run in, with the game data of content/data compiled afresh.
class HostFolder {
public:
    HostFolder() {
        const auto read = [](const std::string& path) { return ReadFile(Paths::Repository() / "content" / path); };
        for (const auto& [name, bytes] : compiler::CompileGameData(read)) WriteFileAtomically(Content() / name, bytes);
    }

    std::filesystem::path Content() const { return _root.Path() / "content"; }
    std::filesystem::path Data() const { return _root.Path() / "data"; }

private:
    TemporaryFolder _root;
};

/// The real host inside the test's process, on a free loopback port and an empty database. It serves on threads of
/// its own. Bundles and texts come from the compiled content, when that has been built.
///
///     TestHost host({"mode.*.duration=10", "rules.start.coins=50000"});
///
/// Its clock starts at the real time and moves only with Advance. A session ends after 10 minutes of that clock, and
/// a seat that nobody has joined after 45 seconds.
class TestHost {
public:
    explicit TestHost(std::vector<std::string> tweaks = {}, bool isDev = true)
        : _options{.Port = 0,
                   .Data = _folder.Data(),
                   .Content = {_folder.Content(), Paths::CompiledContent()},
                   .Tweaks = std::move(tweaks),
                   .IsDev = isDev,
                   .Clock = [this] { return Now(); }} {
        Start();
    }

    std::uint16_t Port() const { return _options.Port; }
    /// As `--server` takes it.
    std::string Address() const { return fmt::format("127.0.0.1:{}", Port()); }
    /// Each of these ends in a slash.
    std::string ResourcesUrl() const { return "http://" + Address() + "/"; }
    std::string ApiUrl() const { return ResourcesUrl() + "server/api/"; }
    std::string LogUrl() const { return ResourcesUrl() + "logserv/api/"; }
    const HostFolder& Folder() const { return _folder; }

    DateTime Now() const { return _now; }
    void Advance(DateTime::duration time) { _now = Now() + time; }

    void Stop() { _host.reset(); }
    /// Starts again with the same port and database. Sessions and rooms are gone.
    void Start() {
        _host.emplace(_options);
        _options.Port = _host->Port();
    }

private:
    HostFolder _folder;
    std::atomic<DateTime> _now = host::SystemTime();
    host::HostOptions _options;
    std::optional<host::Host> _host;
};

}  // namespace tarnwick
