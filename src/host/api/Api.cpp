#include "host/api/Api.h"

#include "engine/base/Log.h"
#include "game/backend/Envelopes.h"
#include "host/Seating.h"
#include "host/Sessions.h"
#include "host/api/Progress.h"
#include "host/http/Url.h"
#include "host/store/Schema.h"

namespace tarnwick::host {
namespace {

constexpr std::chrono::seconds kSweepInterval{1};
constexpr std::string_view kHostFailure = "The server could not do that. Try again later";

}  // namespace

Api::Api(const std::filesystem::path& databaseFile, const GameData& data, Sessions& sessions, Seating& seating,
         WallClock clock, bool isDev)
    : _database(databaseFile, kMigrations),
      _data(data),
      _sessions(sessions),
      _seating(seating),
      _clock(std::move(clock)),
      _isDev(isDev) {
    for (const auto area :
         {PlayerEndpoints, ItemEndpoints, BattleEndpoints, ClanEndpoints, FriendEndpoints, MobileEndpoints}) {
        for (const Endpoint& endpoint : area()) _endpoints.emplace(endpoint.Path, endpoint);
    }
}

std::vector<std::string> Api::Answer(std::span<const ApiRequest> requests) {
    std::vector<std::string> replies;
    if (requests.empty()) return replies;
    World world{
        _data,   PlayerTable(_database), ClanTable(_database), RelationTable(_database), _sessions, _seating, _random,
        _clock()};
    sweep(world.Now);
    try {
        _database.Transaction([&] {
            TurnSeason(world);
            for (const ApiRequest& request : requests) replies.push_back(answer(world, request));
        });
    } catch (const std::exception& error) {
        Log::Error("The database has failed: {}", error.what());
        replies.assign(requests.size(), Refuse(kHostFailure));
    }
    return replies;
}

std::string Api::Refuse(std::string_view text) {
    return ToJson(ServerResponse::ErrorReponse(std::string(text)));
}

void Api::sweep(DateTime now) {
    if (std::chrono::abs(now - _lastSweep) < kSweepInterval) return;
    _lastSweep = now;
    _sessions.Sweep();
    _seating.Sweep();
}

std::string Api::answer(const World& world, const ApiRequest& request) {
    const auto found = _endpoints.find(request.Endpoint);
    if (found == _endpoints.end()) return Refuse("There is no such endpoint");
    const Endpoint& endpoint = found->second;
    try {
        Call call = admit(world, endpoint, request);
        std::string data;
        _database.Savepoint([&] { data = endpoint.Answer(call); });
        return endpoint.Kind == Endpoint::Kinds::Plain ? data : ToJson(ServerResponse::Result(std::move(data)));
    } catch (const Refusal& refusal) {
        return Refuse(refusal.what());
    } catch (const std::exception& error) {
        Log::Error("{} has failed: {}", endpoint.Path, error.what());
        return Refuse(kHostFailure);
    }
}

Call Api::admit(const World& world, const Endpoint& endpoint, const ApiRequest& request) const {
    using enum Endpoint::Kinds;
    const bool isPost = endpoint.Kind == Post || endpoint.Kind == EncipheredPost;
    Require(isPost == request.Body.has_value(), isPost ? "This endpoint takes a POST" : "This endpoint takes a GET");
    Call call{world, request.Url};
    if (endpoint.Kind == Open || endpoint.Kind == Plain) return call;

    ServerRequest envelope{.Id = call.Text("token")};
    if (isPost) envelope = Parsed("The request is malformed", [&] { return FromJson<ServerRequest>(*request.Body); });
    call.Token = envelope.Id.value_or("");
    const auto playerId = _sessions.Renew(call.Token);
    // The client knows this text, and signs in again.
    Require(playerId.has_value(), "Token not found");
    Require(endpoint.Kind != Developer || _isDev, "This host does not run for development");
    if (endpoint.Kind == EncipheredPost) Parsed("The request cannot be deciphered", [&] { envelope.Decrypt(); });
    call.PlayerId = *playerId;
    call.Payload = std::move(envelope.Data);
    return call;
}

}  // namespace tarnwick::host
