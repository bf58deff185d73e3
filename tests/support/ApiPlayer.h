#pragma once

#include <thread>

#include "engine/base/Error.h"
#include "engine/net/WebRequest.h"
#include "game/backend/Envelopes.h"
#include "game/backend/PlayerRecords.h"
#include "game/backend/StringCipher.h"

namespace tarnwick {

/// Blocks until the exchange is over, and returns the reply's body.
inline const std::string& Await(net::WebRequest& request) {
    while (!request.IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    return request.Text();
}

/// A signed-in player who talks to the API directly and waits for each reply. It can send what the game never would.
class ApiPlayer {
public:
    using Query = std::vector<std::pair<std::string, std::string>>;

    ApiPlayer(std::string apiUrl, std::string device) : _apiUrl(std::move(apiUrl)), _device(std::move(device)) {
        SignIn();
    }

    void SignIn(const std::string& claimedId = {}) {
        const nlohmann::json payload{{"u", _device}, {"v", "1"}};
        const auto reply = Get("player/auth", {{"platform", "3"}, {"userId", claimedId}, {"payload", payload.dump()}});
        Id = reply["User"]["Id"];
        Token = reply["Token"];
    }

    std::string Url(const std::string& endpoint, const Query& query = {}) const {
        std::string url = _apiUrl + endpoint + "?";
        for (const auto& [name, value] : query) url += name + "=" + net::EscapeUrl(value) + "&";
        return url + "token=" + Token;
    }

    /// These three return the reply's data, and throw an Error with the text of a refusal.
    nlohmann::json Get(const std::string& endpoint, const Query& query = {}) const {
        return dataOf(net::WebRequest(Url(endpoint, query)));
    }
    nlohmann::json Post(const std::string& endpoint, const std::string& payload) const {
        return dataOf(net::WebRequest(_apiUrl + endpoint, {}, ToJson(ServerRequest{Token, payload})));
    }
    nlohmann::json WatchVideo(AdRewards occasion) const { return Post("mobile/ad_reward", VideoPayload(occasion)); }
    static std::string VideoPayload(AdRewards occasion) {
        const nlohmann::json payload{{"rewardType", static_cast<int>(occasion)}, {"date", 0.5}};
        return StringCipher::Encrypt(payload.dump(), ServerResponse::Phrase);
    }

    /// The whole reply to a request that carries `requestId`, refused or not. With a payload it is a POST.
    std::string Send(const std::string& requestId, const std::string& endpoint, const Query& query,
                     const std::optional<std::string>& payload = std::nullopt) const {
        const std::vector<std::string> headers{fmt::format("{}: {}", RequestIds::Header, requestId)};
        const auto envelope = payload ? std::optional(ToJson(ServerRequest{Token, *payload})) : std::nullopt;
        net::WebRequest request(payload ? _apiUrl + endpoint : Url(endpoint, query), headers, envelope);
        const std::string& body = Await(request);
        if (request.HasFailed()) throw Error("No reply: {}", request.ErrorText());
        return body;
    }

    User Load() const { return FromJsonTree<User>(Get("player/get")); }

    std::string Id;
    std::string Token;

private:
    static nlohmann::json dataOf(net::WebRequest&& request) {
        const std::string& body = Await(request);
        if (request.HasFailed()) throw Error("No reply: {}", request.ErrorText());
        const auto reply = FromJson<ServerResponse>(body);
        if (!reply.IsOK()) throw Error(reply.Error);
        return ParseJson(reply.Data);
    }

    std::string _apiUrl;
    std::string _device;
};

}  // namespace tarnwick
