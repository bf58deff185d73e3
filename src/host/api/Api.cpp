/*
 * Answers batches of API requests within one database transaction. Answer sets up a World with a
 * single time for the batch and passes the requests one by one to answer, which finds the
 * endpoint, lets admit check the method and the session, and has act run it inside a savepoint. A
 * change that carries a request id goes through answerOnce, which repeats the kept reply to a
 * copy. A refusal or an error in an endpoint spoils one request only, while a failure of the
 * transaction replaces all the replies.
 */
#include "host/api/Api.h"

#include <cctype>

#include "engine/base/Log.h"
#include "game/backend/Envelopes.h"
#include "host/Seating.h"
#include "host/Secrets.h"
#include "host/Sessions.h"
#include "host/api/Progress.h"
#include "host/http/Url.h"
#include "host/store/Schema.h"

namespace tarnwick::host {
namespace {

// Sweeps are started by Answer alone, so nothing is swept while no requests come.
constexpr std::chrono::seconds kSweepInterval{1};
constexpr std::string_view kHostFailure = "The server could not do that. Try again later";

/// A client sends a request again within seconds of its first copy; an hour covers the slowest line.
constexpr std::chrono::hours kAnswerLifetime{1};
constexpr int kAnswersPerPlayer = 100;

// An empty id would pass, but answer takes it for no id and does not ask. The cast is needed
// because isalnum is undefined for a negative char.
bool IsWellFormedId(std::string_view id) {
    const auto isAllowed = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; };
    return id.size() <= RequestIds::LongestId && std::ranges::all_of(id, isAllowed);
}

/// What makes a request the same request: its endpoint, its values and its payload. The session is not part of it, so
/// that a copy sent after a new sign-in is the same request.
std::string FingerprintOf(const Endpoint& endpoint, const Call& call) {
    // Each part with its length, so that no bytes of a value can pass for another part. They are any bytes at all.
    std::string text = fmt::format("{}:{}", endpoint.Path.size(), endpoint.Path);
    for (const auto& [name, value] : call.Url.Query()) {
        // A value named a with the text 1&1 adds "&1:a=3:1&1", where the 3 tells that the second &
        // belongs to the value.
        if (name != "token") text += fmt::format("&{}:{}={}:{}", name.size(), name, value.size(), value);
    }
    return HashOfSecret(fmt::format("{}\n{}:{}", text, call.Payload.size(), call.Payload));
}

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
    // Sessions and seats are in memory, so they are swept outside the transaction; the kept
    // answers are in the database and are trimmed inside it.
    const bool isSweepDue = sweep(world.Now);
    try {
        _database.Transaction([&] {
            TurnSeason(world);
            if (isSweepDue) AnswerTable(_database).ForgetBefore(world.Now - kAnswerLifetime);
            for (const ApiRequest& request : requests) replies.push_back(answer(world, request));
        });
    } catch (const std::exception& error) {
        Log::Error("The database has failed: {}", error.what());
        // Replies that were ready are dropped as well, because the changes they report were not
        // committed.
        replies.assign(requests.size(), Refuse(kHostFailure));
    }
    return replies;
}

std::string Api::Refuse(std::string_view text) {
    return ToJson(ServerResponse::ErrorReponse(std::string(text)));
}

bool Api::sweep(DateTime now) {
    // abs matters when the clock is set back. After a step back of an hour the difference is about
    // -3600 seconds, and without abs no sweep would run until the clock had caught up.
    if (std::chrono::abs(now - _lastSweep) < kSweepInterval) return false;
    _lastSweep = now;
    _sessions.Sweep();
    _seating.Sweep();
    return true;
}

// Exceptions from a request's work stop here, because one that got out would end the transaction
// of the whole batch. Refusal is caught ahead of std::exception: its text is meant for the client,
// while the text of other errors goes to the log only.
std::string Api::answer(const World& world, const ApiRequest& request) {
    const auto found = _endpoints.find(request.Endpoint);
    if (found == _endpoints.end()) return Refuse("There is no such endpoint");
    const Endpoint& endpoint = found->second;
    try {
        Call call = admit(world, endpoint, request);
        // Open and Plain endpoints leave PlayerId empty, and an answer is filed under the player,
        // so their calls are not kept.
        const bool isMarked = !request.RequestId.empty() && !call.PlayerId.empty();
        if (!isMarked || !RequestIds::IsChange(endpoint.Path)) return act(endpoint, call);
        return answerOnce(endpoint, call, request.RequestId);
    } catch (const Refusal& refusal) {
        return Refuse(refusal.what());
    } catch (const std::exception& error) {
        Log::Error("{} has failed: {}", endpoint.Path, error.what());
        return Refuse(kHostFailure);
    }
}

std::string Api::answerOnce(const Endpoint& endpoint, Call& call, std::string_view requestId) {
    Require(IsWellFormedId(requestId), "The request's id is malformed");
    AnswerTable answers(_database);
    const std::string fingerprint = FingerprintOf(endpoint, call);
    if (const auto first = answers.Find(call.PlayerId, requestId, call.Now - kAnswerLifetime)) {
        // The same id with other contents is refused, as the kept reply would answer a different
        // request.
        Require(first->Fingerprint == fingerprint, "This request's id belongs to another request");
        return first->Text;
    }
    // A refusal is an answer too, and a copy hears it again. A failure of the host is not: nothing was done.
    std::string reply;
    try {
        reply = act(endpoint, call);
    } catch (const Refusal& refusal) {
        reply = Refuse(refusal.what());
    }
    // Kept in the same transaction as the changes, so that both are stored or neither. The
    // savepoint in act has ended by now, so undoing a refused request does not take its kept
    // answer along.
    answers.Keep(call.PlayerId, requestId, {fingerprint, reply}, call.Now, kAnswersPerPlayer);
    return reply;
}

std::string Api::act(const Endpoint& endpoint, Call& call) {
    std::string data;
    // When the endpoint throws, the savepoint undoes its writes alone, and earlier requests of the
    // batch keep theirs.
    _database.Savepoint([&] { data = endpoint.Answer(call); });
    return endpoint.Kind == Endpoint::Kinds::Plain ? data : ToJson(ServerResponse::Result(std::move(data)));
}

Call Api::admit(const World& world, const Endpoint& endpoint, const ApiRequest& request) const {
    using enum Endpoint::Kinds;
    const bool isPost = endpoint.Kind == Post || endpoint.Kind == EncipheredPost;
    // Past this check a POST is sure to have a body, which *request.Body below relies on.
    Require(isPost == request.Body.has_value(), isPost ? "This endpoint takes a POST" : "This endpoint takes a GET");
    Call call{world, request.Url};
    if (endpoint.Kind == Open || endpoint.Kind == Plain) return call;

    ServerRequest envelope{.Id = call.Text("token")};
    if (isPost) envelope = Parsed("The request is malformed", [&] { return FromJson<ServerRequest>(*request.Body); });
    // An envelope without an id ends in "Token not found" too, since no session has an empty
    // token.
    call.Token = envelope.Id.value_or("");
    const auto playerId = _sessions.Renew(call.Token);
    // The client knows this text, and signs in again.
    Require(playerId.has_value(), "Token not found");
    Require(endpoint.Kind != Developer || _isDev, "This host does not run for development");
    // Deciphering waits until the token is accepted, so a client whose session has ended is told
    // that first.
    if (endpoint.Kind == EncipheredPost) Parsed("The request cannot be deciphered", [&] { envelope.Decrypt(); });
    call.PlayerId = *playerId;
    call.Payload = std::move(envelope.Data);
    return call;
}

}  // namespace tarnwick::host
