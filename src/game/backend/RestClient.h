#pragma once

#include <functional>

#include "engine/base/Routine.h"
#include "game/backend/Envelopes.h"

namespace tarnwick {

/// Takes the result of a request. A lambda or a Received<T> (engine/base/Callback.h) serves.
template <class T>
using OnResult = std::function<void(T)>;

/// Plain requests below one base URL. Each routine sends once and hands over whatever body came back, which is
/// empty when none did. It looks at no status and logs nothing.
class RestClient : public Tracked {
public:
    explicit RestClient(std::string baseUrl) : BaseUrl(std::move(baseUrl)) {}

    /// Ends in "/": endpoints are appended as they are.
    const std::string BaseUrl;

    Routine GET(std::string endpoint, std::string paramString, OnResult<std::string> callback);
    Routine GETBinary(std::string endpoint, std::string paramString, OnResult<Bytes> callback);
    Routine POST(std::string endpoint, std::string dataToSend, OnResult<std::string> callback);
    Routine GETWithReply(std::string endpoint, std::string paramString, OnResult<Reply> callback);
    Routine POSTWithReply(std::string endpoint, std::string dataToSend, OnResult<Reply> callback);

protected:
    static std::vector<std::string> GetHeaders();
    static std::vector<std::string> PostHeaders();
};

}  // namespace tarnwick
