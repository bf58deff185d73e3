/*
 * Stores settings as text in a table that belongs to the current world and converts them when they
 * are read. Load and SetServerAddresses both write through Set, so for the same key the later call
 * wins. The address getters give an empty string until SetServerAddresses or another source has
 * supplied their keys.
 */
#include "game/core/Config.h"

#include <map>

#include "engine/base/Error.h"
#include "engine/base/Paths.h"
#include "engine/base/Text.h"
#include "game/backend/Envelopes.h"
#include "game/core/LaunchOptions.h"

namespace tarnwick {
namespace {

constexpr int kDefaultPort = 7449;

struct ConfigTable : System {
    std::map<std::string, std::string> Values = {
        {"realtime_app_id", "7c3e90f1-2b6d-4e8a-b1f4-0d6a2c95e7b3"},
        {"cipher_phrase", std::string(ServerResponse::DefaultPhrase)},
        {"application_id", "org.tarnwick.game"},
        // The local stand-ins for the outside services take any keys.
        {"analytics_game_key", std::string(32, '0')},
        {"analytics_secret_key", std::string(40, '0')},
        {"attribution_key", std::string(22, '0')},
        {"ad_unit_id", "local-video"},
    };
};

// The order of the two tables in the loop is the precedence. Null means that neither has the key,
// which Get turns into the default. The pointer leads into a map owned by the world, so use it at
// once and do not keep it.
const std::string* Find(const std::string& key) {
    World& world = World::Current();
    for (const auto* table : {&world.Get<LaunchOptions>().Overrides, &world.Get<ConfigTable>().Values}) {
        if (const auto found = table->find(key); found != table->end()) return &found->second;
    }
    return nullptr;
}

}  // namespace

// Replaces an earlier value, but has no visible effect while the launch overrides hold the same
// key.
void Config::Set(const std::string& key, std::string value) {
    World::Current().Get<ConfigTable>().Values[key] = std::move(value);
}

template <class T>
T Config::Get(const std::string& key, T defaultValue) {
    const std::string* text = Find(key);
    if (!text) return defaultValue;
    if constexpr (std::is_same_v<T, std::string>) {
        return *text;
    } else if constexpr (std::is_same_v<T, bool>) {
        // " TRUE " is accepted, while "1", "yes" and an empty text throw: a key that is present
        // but empty does not fall back to the default.
        const std::string word = ToLower(Trim(*text));
        if (word != "true" && word != "false") throw Error("The setting {} is \"{}\", not true or false", key, *text);
        return word == "true";
    } else {
        if (const auto number = ParseInt(*text)) return *number;
        throw Error("The setting {} is \"{}\", not a whole number", key, *text);
    }
}
// The template's body is visible only in this source file, so a further T needs its own line here,
// or callers elsewhere fail to link.
template std::string Config::Get(const std::string&, std::string);
template bool Config::Get(const std::string&, bool);
template int Config::Get(const std::string&, int);

Routine Config::Load(std::string path) {
    // No separator is put between the folder and path.
    const std::string text = ReadFile(Paths::CompiledContent().string() + path);
    for (const std::string_view line : Split(text, '\n')) {
        // Only the first "=" divides: a value may hold more of them.
        const size_t equals = line.find('=');
        // A line without "=" is skipped silently, and a key that occurs twice keeps its last
        // value.
        if (!line.starts_with('#') && equals != std::string_view::npos)
            Set(std::string(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1))));
    }
    // Makes this function a coroutine, which its Routine return type needs; the reading itself
    // never suspends.
    co_return;
}

void Config::SetServerAddresses() {
    std::string_view server = World::Current().Get<LaunchOptions>().Server;
    // Must be read before the next line strips the scheme.
    const bool isSecure = server.starts_with("https://");
    if (const size_t scheme = server.find("://"); scheme != std::string_view::npos) server.remove_prefix(scheme + 3);
    const size_t colon = server.rfind(':');
    // "box:7000" gives port 7000 and host "box". With no colon, or no number after it, port stays
    // empty and the whole text is the host; plain "box" then gets 7449.
    const auto port = colon == std::string_view::npos ? std::nullopt : ParseInt(server.substr(colon + 1));
    const std::string_view host = port ? server.substr(0, colon) : server;

    // Behind a TLS proxy the web port is the usual one, while the rooms keep their own.
    const std::string root =
        isSecure ? fmt::format("https://{}", server) : fmt::format("http://{}:{}", host, port.value_or(kDefaultPort));
    Set("server_url", root + "/server/api/");
    // Has no slash at the end because loadVersion adds its own, while bundles_url needs one
    // because CreateEntry appends the key directly.
    Set("resources_url", root);
    Set("bundles_url", root + "/Data/");
    Set("log_url", root + "/logserv/api/");
    Set("realtime_host", std::string(host));
    // With https, a port given in the server text stays in the web addresses but is not used for
    // the rooms, which get 7449.
    Set("realtime_port", std::to_string(isSecure ? kDefaultPort : port.value_or(kDefaultPort)));
}

// clang-format off
std::string Config::ServerUrl() { return Get<std::string>("server_url"); }
std::string Config::ResourcesUrl() { return Get<std::string>("resources_url"); }
std::string Config::BundlesUrl() { return Get<std::string>("bundles_url"); }
std::string Config::LogUrl() { return Get<std::string>("log_url"); }
std::string Config::RealtimeHost() { return Get<std::string>("realtime_host"); }
int Config::RealtimePort() { return Get("realtime_port", kDefaultPort); }
std::string Config::RealtimeAppId() { return Get<std::string>("realtime_app_id"); }
// For this and the next two switches a missing key means false.
bool Config::NetworkLog() { return Get<bool>("network_log"); }
bool Config::IsDebug() { return Get<bool>("debug"); }
bool Config::DisableAnalytics() { return Get<bool>("disable_analytics"); }
int Config::RoundLength() { return Get("round_length", 300); }
// clang-format on

}  // namespace tarnwick
