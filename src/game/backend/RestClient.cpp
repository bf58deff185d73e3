/*
 * Turns an endpoint into a web request below the base URL, waits for it, and hands the body to the
 * caller's callback. GET and POST do the sending; the binary and reply variants only wrap the
 * callback, so their conversion runs when the text arrives.
 */
#include "game/backend/RestClient.h"

#include "engine/net/WebRequest.h"

namespace tarnwick {

namespace {

constexpr const char* kContentType = "Content-Type: application/json";

// The callback moves into the returned lambda, so it lives as long as the request that holds that
// lambda.
OnResult<std::string> AsReply(OnResult<Reply> callback) {
    return [callback = std::move(callback)](const std::string& text) { callback(Reply::Parse(text)); };
}

}  // namespace

std::vector<std::string> RestClient::GetHeaders() {
    return {kContentType, "Accept: application/json"};
}

std::vector<std::string> RestClient::PostHeaders() {
    return {kContentType};
}

Routine RestClient::GET(std::string endpoint, std::string paramString, OnResult<std::string> callback) {
    // paramString is joined as it stands, and the "?" is there even when the string is empty.
    net::WebRequest request(BaseUrl + endpoint + "?" + paramString, GetHeaders());
    co_await request;
    callback(request.Text());
}

Routine RestClient::GETBinary(std::string endpoint, std::string paramString, OnResult<Bytes> callback) {
    return GET(std::move(endpoint), std::move(paramString), [callback = std::move(callback)](const std::string& body) {
        // Copying by the string's length, not up to a terminator, keeps zero bytes inside the
        // body.
        callback(Bytes(body.begin(), body.end()));
    });
}

Routine RestClient::POST(std::string endpoint, std::string dataToSend, OnResult<std::string> callback) {
    net::WebRequest request(BaseUrl + endpoint, PostHeaders(), dataToSend);
    co_await request;
    callback(request.Text());
}

Routine RestClient::GETWithReply(std::string endpoint, std::string paramString, OnResult<Reply> callback) {
    return GET(std::move(endpoint), std::move(paramString), AsReply(std::move(callback)));
}

Routine RestClient::POSTWithReply(std::string endpoint, std::string dataToSend, OnResult<Reply> callback) {
    return POST(std::move(endpoint), std::move(dataToSend), AsReply(std::move(callback)));
}

}  // namespace tarnwick
