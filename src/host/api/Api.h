#pragma once

#include <filesystem>
#include <span>

#include "host/WallClock.h"
#include "host/api/Call.h"

namespace tarnwick::host {

struct ApiRequest {
    /// The path below the API's root, such as "player/get".
    std::string_view Endpoint;
    const host::Url& Url;
    /// None for a GET.
    std::optional<std::string_view> Body;
    /// Marks the copies of one request (RequestIds::Header); empty when the client sent none.
    std::string_view RequestId = {};
};

/// The backend: it checks who is asking, and runs each request against the database. For one thread at a time.
class Api {
public:
    Api(const std::filesystem::path& databaseFile, const GameData& data, Sessions& sessions, Seating& seating,
        WallClock clock, bool isDev);

    /// The reply bodies, in order. Each request takes effect whole or not at all, and all of them share one flush to
    /// disk, which is over before this returns.
    std::vector<std::string> Answer(std::span<const ApiRequest> requests);

    /// The body of a refusal.
    static std::string Refuse(std::string_view text);

private:
    /// True when it is time to sweep the database too.
    bool sweep(DateTime now);
    std::string answer(const World& world, const ApiRequest& request);
    /// The reply to a request that changes an account and carries an id: the first one for that id.
    std::string answerOnce(const Endpoint& endpoint, Call& call, std::string_view requestId);
    std::string act(const Endpoint& endpoint, Call& call);
    Call admit(const World& world, const Endpoint& endpoint, const ApiRequest& request) const;

    Database _database;
    const GameData& _data;
    Sessions& _sessions;
    Seating& _seating;
    WallClock _clock;
    bool _isDev;
    std::mt19937_64 _random{std::random_device()()};
    std::unordered_map<std::string_view, Endpoint> _endpoints;
    DateTime _lastSweep{};
};

}  // namespace tarnwick::host
