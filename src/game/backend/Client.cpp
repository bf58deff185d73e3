/*
 * Sends the game's requests to the backend as coroutines and passes the replies on. DoGet and
 * DoPost build the request, wait for it, log it if logging is on, and both end in Deliver, which
 * tells the hooks about failures, checks and decrypts the reply and runs the callback. The client
 * must outlive a running routine, since its members are used again after each wait.
 */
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
        // The search starts at the question mark, so the path is left alone. A value ends at the
        // next & or at the end of the text: token=abc&x=1 becomes token=********&x=1.
        const std::size_t found = url.find(name, url.find('?'));
        if (found == std::string::npos) continue;
        const std::size_t start = found + name.size(), end = std::min(url.find('&', start), url.size());
        if (end > start) url.replace(start, end - start, kStars);
    }
    return url;
}

/// Hides the value of every member "Token": in the envelope's text its quotes are escaped, in a bare reply not. A text
/// that merely says Token, such as a player's name, is followed by no colon and stays.
std::string MaskReply(std::string text) {
    const auto skipBlanks = [&text](std::size_t at) {
        return std::min(text.find_first_not_of(" \t\r\n", at), text.size());
    };
    // The two passes do not overlap: the escaped form has a backslash before its closing quote, so
    // the plain form does not match it.
    for (const std::string_view quote : {R"(\")", R"(")"}) {
        const std::string member = fmt::format("{0}Token{0}", quote);
        for (std::size_t found = text.find(member); found != std::string::npos; found = text.find(member, found + 1)) {
            const std::size_t colon = skipBlanks(found + member.size());
            if (colon == text.size() || text[colon] != ':') continue;
            const std::size_t start = skipBlanks(colon + 1);
            // A value that is not a string, such as null, has nothing to hide.
            if (text.compare(start, quote.size(), quote) != 0) continue;
            const std::size_t value = start + quote.size(), end = text.find(quote, value);
            if (end == std::string::npos) break;
            text.replace(value, end - value, kStars);
        }
    }
    return text;
}

/// One attempt at a request that changes the account: its re-sends carry the same id, so that the backend acts once.
std::vector<std::string> WithRequestId(std::vector<std::string> headers, std::string_view endpoint) {
    if (RequestIds::IsChange(endpoint)) headers.push_back(fmt::format("{}: {}", RequestIds::Header, RequestIds::New()));
    return headers;
}

}  // namespace

// The parameters are taken by value because the coroutine still needs them after the caller's own
// variables may be gone.
Routine Client::DoGet(std::string endpoint, std::string paramString, OnResponse callback, RequestOptions options) {
    // A request that needs a token while there is none ends here, and its callback is not run.
    if (!Token && paramString.find("token=") != std::string::npos) co_return;
    const std::string url = BaseUrl + endpoint + "?" + paramString;
    const bool isQuiet = endpoint == kKeepAlive;
    if (!isQuiet && IsLogging()) Log::Info("GET Url: {}", MaskUrl(url));

    // Built once, outside the loop, so that re-sends keep the request id.
    const std::vector<std::string> headers = WithRequestId(GetHeaders(), endpoint);
    std::string text;
    // Attempts counts the re-sends, not the requests: 2 allows three requests with two waits
    // between them, and 0 allows a single one.
    for (int resends = options.Attempts;; --resends) {
        net::WebRequest request(url, headers);
        co_await request;
        text = request.Text();
        if (!request.HasFailed() || resends <= 0) break;
        co_await Seconds{options.WaitInterval};
    }
    if (!text.empty() && !isQuiet && IsLogging()) Log::Info("GET Response:  {}", MaskReply(text));
    Deliver(endpoint, text, callback, options, /*isPost=*/false);
}

Routine Client::DoPost(std::string endpoint, std::shared_ptr<ServerRequest> bReq, bool encrypt, OnResponse callback,
                       RequestOptions options) {
    if (IsLogging()) Log::Info("DoPost: {} {}", endpoint, bReq->Data);
    // Changes the caller's shared request in place: it holds the encrypted text afterwards, so
    // sending again takes a fresh request.
    if (encrypt) bReq->Data = StringCipher::Encrypt(bReq->Data, ServerResponse::Phrase);

    net::WebRequest request(BaseUrl + endpoint, WithRequestId(PostHeaders(), endpoint), ToJson(*bReq));
    co_await request;
    const std::string text = request.Text();
    if (IsLogging()) Log::Info("Post Response:  {}", MaskReply(text));
    Deliver(endpoint, text, callback, options, /*isPost=*/true);
}

void Client::Deliver(std::string_view endpoint, const std::string& text, const OnResponse& callback,
                     const RequestOptions& options, bool isPost) {
    const auto changeFailed = [&] {
        if (_hooks.OnChangeFailed && RequestIds::IsChange(endpoint)) _hooks.OnChangeFailed();
    };
    // An empty text means that no reply came. The connection hook runs first, then OnChangeFailed,
    // and last the callback with an empty response, so a caller still learns that its request is
    // over.
    if (text.empty()) {
        const auto& react = isPost || options.FailedAsLost ? _hooks.OnConnectionLost : _hooks.OnNoConnection;
        if (react) react();
        changeFailed();
        if (callback) callback(ServerResponse::Empty());
        return;
    }
    if (!callback) return;
    try {
        auto response = FromJson<ServerResponse>(text);
        if (!response.IsOK()) {
            changeFailed();
            // Caught just below, so a refusal by the backend is logged and passed on in the same
            // way as a reply that cannot be parsed. The callback does not run in either case.
            throw Error(response.Error);
        }
        if (options.DecryptReponse && !response.Data.empty())
            response.Data = StringCipher::Decrypt(response.Data, ServerResponse::Phrase);
        // Runs inside the try block, so an exception from the callback is logged here too and goes
        // no further unless ThrowException is set.
        callback(response);
    } catch (const std::exception& error) {
        if (IsLogging())
            Log::Error(fmt::runtime(isPost ? "DoPost: {} {}" : "DoGet: {}{}"), error.what(), MaskReply(text));
        if (options.ThrowException) throw;
    }
}

}  // namespace tarnwick
