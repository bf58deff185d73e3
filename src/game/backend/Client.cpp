#include "game/backend/Client.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/net/WebRequest.h"
#include "game/backend/StringCipher.h"

namespace tarnwick {

namespace {

constexpr std::string_view kStars = "********";

/// Hides the values that would let a reader of the log take over the account. The sign-in's payload names the device.
std::string MaskUrl(std::string url) {
    for (const std::string_view name : {"token=", "secret=", "payload="}) {
        const std::size_t found = url.find(name, url.find('?'));
        if (found == std::string::npos) continue;
        const std::size_t start = found + name.size(), end = std::min(url.find('&', start), url.size());
        if (end > start) url.replace(start, end - start, kStars);
    }
    return url;
}

/// Hides the member "Token", whose quotes are escaped because it sits in the envelope's text.
std::string MaskReply(std::string text) {
    constexpr std::string_view kMember = R"("Token\")";
    const std::size_t found = text.find(kMember);
    const std::size_t quote = found == std::string::npos ? found : text.find('"', found + kMember.size());
    if (quote != std::string::npos) text.replace(quote + 1, text.find(R"(\")", quote + 1) - quote - 1, kStars);
    return text;
}

}  // namespace

Routine Client::DoGet(std::string endpoint, std::string paramString, OnResponse callback, RequestOptions options) {
    if (!Token && paramString.find("token=") != std::string::npos) co_return;
    const std::string url = BaseUrl + endpoint + "?" + paramString;
    const bool isQuiet = endpoint == kKeepAlive;
    if (!isQuiet && IsLogging()) Log::Info("GET Url: {}", MaskUrl(url));

    std::string text;
    for (int resends = options.Attempts;; --resends) {
        net::WebRequest request(url, GetHeaders());
        co_await request;
        text = request.Text();
        if (!request.HasFailed() || resends <= 0) break;
        co_await Seconds{options.WaitInterval};
    }
    if (!text.empty() && !isQuiet && IsLogging()) Log::Info("GET Response:  {}", MaskReply(text));
    Deliver(text, callback, options, /*isPost=*/false);
}

Routine Client::DoPost(std::string endpoint, std::shared_ptr<ServerRequest> bReq, bool encrypt, OnResponse callback,
                       RequestOptions options) {
    if (IsLogging()) Log::Info("DoPost: {} {}", endpoint, bReq->Data);
    if (encrypt) bReq->Data = StringCipher::Encrypt(bReq->Data, ServerResponse::Phrase);

    std::string text;
    co_await POST(endpoint, ToJson(*bReq), [&text](std::string reply) { text = std::move(reply); });
    if (IsLogging()) Log::Info("Post Response:  {}", MaskReply(text));
    Deliver(text, callback, options, /*isPost=*/true);
}

void Client::Deliver(const std::string& text, const OnResponse& callback, const RequestOptions& options, bool isPost) {
    if (text.empty()) {
        const auto& react = isPost || options.FailedAsLost ? _hooks.OnConnectionLost : _hooks.OnNoConnection;
        if (react) react();
        if (callback) callback(ServerResponse::Empty());
        return;
    }
    if (!callback) return;
    try {
        auto response = FromJson<ServerResponse>(text);
        if (!response.IsOK()) throw Error(response.Error);
        if (options.DecryptReponse && !response.Data.empty())
            response.Data = StringCipher::Decrypt(response.Data, ServerResponse::Phrase);
        callback(response);
    } catch (const std::exception& error) {
        if (IsLogging())
            Log::Error(fmt::runtime(isPost ? "DoPost: {} {}" : "DoGet: {}{}"), error.what(), MaskReply(text));
        if (options.ThrowException) throw;
    }
}

}  // namespace tarnwick
