/*
 * Builds the server's parts in the order of their dependencies, opens the room service and the
 * HTTP server on one port number, and sorts incoming HTTP requests. A batch goes through answer:
 * API calls are gathered and passed to Api in one go, a POST to the log path goes to RemoteLog,
 * and the rest are looked up as files to download. One Seating object is shared by the API and the
 * room service.
 */
#include "host/Host.h"

#include <atomic>

#include "game/backend/Envelopes.h"
#include "host/RemoteLog.h"
#include "host/Seating.h"
#include "host/Sessions.h"
#include "host/api/Api.h"
#include "host/data/ContentFiles.h"
#include "host/data/DataFiles.h"
#include "host/http/HttpServer.h"
#include "host/http/Url.h"
#include "host/rooms/RoomService.h"

namespace tarnwick::host {
namespace {

using std::chrono::steady_clock;

constexpr std::string_view kApiRoot = "/server/api/";
constexpr std::string_view kLogPath = "/logserv/api/log/put";
constexpr int kPortTries = 20;
constexpr const char* kBinary = "application/octet-stream";

// A folder that exists already is no error. The path is returned so that the call can stand in the
// initializer that opens the database there.
std::filesystem::path Created(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw Error("Cannot create {}: {}", folder.string(), error.message());
    return folder;
}

}  // namespace

class Host::Implementation {
public:
    // Members are built in the order of their declarations, so the data, the sessions and the
    // seats exist before _api takes them. Listening comes last, as requests can arrive from then
    // on.
    explicit Implementation(const HostOptions& options)
        : _clock(options.Clock),
          _content(options.Content),
          _dataFiles(_content, options.Tweaks),
          _data(_dataFiles),
          _sessions(_clock),
          _seating(_clock),
          _api(Created(options.Data) / "tarnwick.db", _data, _sessions, _seating, _clock, options.IsDev),
          _log(options.Data / "clients.log") {
        listen(options.Listen, options.Port);
    }

    std::uint16_t Port() const { return _http->Port(); }
    steady_clock::duration IdleTime() const { return steady_clock::now() - _lastRequest.load(); }

private:
    /// A port number that is free for UDP may be taken for TCP, so a search for any free port can need a few tries.
    void listen(const std::string& address, std::uint16_t port) {
        // The room service is opened first and HTTP takes over its port number. With port 0 a
        // clash makes both start again, for 20 tries in all; a fixed port gets one try, since it
        // has no other number to turn to. After a failed emplace _http is empty, which keeps the
        // loop going.
        for (int triesLeft = port == 0 ? kPortTries : 1; !_http; --triesLeft) {
            try {
                _rooms.emplace(address, port, _seating);
                _http.emplace(address, _rooms->Port(),
                              [this](std::span<const HttpRequest> batch) { return answer(batch); });
            } catch (const Error& error) {
                if (triesLeft == 1) throw Error("Cannot listen on {}: {}", address, error.what());
            }
        }
    }

    /// The API's requests go to it together, so that they share one commit.
    std::vector<HttpResponse> answer(std::span<const HttpRequest> requests) {
        _lastRequest = steady_clock::now();
        // These two vectors get their full size at once and never grow, because apiRequests refers
        // to the parsed paths and apiResponses holds pointers to the responses.
        std::vector<HttpResponse> responses(requests.size());
        std::vector<std::optional<Url>> urls(requests.size());
        std::vector<ApiRequest> apiRequests;
        std::vector<HttpResponse*> apiResponses;
        for (std::size_t i = 0; i < requests.size(); ++i) {
            const HttpRequest& request = requests[i];
            const auto& url = urls[i] = Url::Parse(request.Target);
            if (request.IsTooLarge || !url) {
                responses[i].Body =
                    Api::Refuse(request.IsTooLarge ? "The request is too large" : "The address is malformed");
            } else if (url->Path().starts_with(kApiRoot)) {
                // For the path "/server/api/a/b" the endpoint is "a/b". A GET is passed on with no
                // body at all, which differs from a POST with an empty one.
                apiRequests.push_back({std::string_view(url->Path()).substr(kApiRoot.size()), *url,
                                       request.IsPost ? std::optional<std::string_view>(request.Body) : std::nullopt,
                                       request.RequestId});
                apiResponses.push_back(&responses[i]);
            } else {
                responses[i] = request.IsPost && url->Path() == kLogPath ? logged(request.Body) : download(url->Path());
            }
        }
        // Api returns one reply per request in the same order, so the nth body belongs to the nth
        // pointer, whatever other requests stood between them.
        auto response = apiResponses.begin();
        for (std::string& body : _api.Answer(apiRequests)) (*response++)->Body = std::move(body);
        return responses;
    }

    // A failure becomes a reply instead of an exception, so it does not disturb the other answers
    // of the batch.
    HttpResponse logged(std::string_view record) {
        try {
            _log.Append(record, _clock());
            return {.Body = ToJson(Reply{.Success = true})};
        } catch (const std::exception&) {
            return {.Body = ToJson(Reply{.Success = false, .Data = "The record was not kept"})};
        }
    }

    HttpResponse download(std::string path) const {
        // The game's resources address ends in a slash, and most of the paths that it appends begin with one.
        if (path.starts_with("//")) path.erase(0, 1);
        // The data files are asked first, so they win over a content file with the same path.
        if (const std::string* bytes = _dataFiles.Published(path)) return {.Body = *bytes, .ContentType = kBinary};
        if (const auto file = _content.Published(path)) return {.ContentType = kBinary, .File = *file};
        return {.Status = HttpStatus::NotFound, .Body = "There is no such file", .ContentType = "text/plain"};
    }

    WallClock _clock;
    ContentFiles _content;
    DataFiles _dataFiles;
    GameData _data;
    Sessions _sessions;
    Seating _seating;
    Api _api;
    RemoteLog _log;
    // Written while requests are served and read by IdleTime on the caller's thread, hence atomic.
    std::atomic<steady_clock::time_point> _lastRequest = steady_clock::now();
    /// Last, because their threads use all of the above.
    std::optional<RoomService> _rooms;
    std::optional<HttpServer> _http;
};

Host::Host(const HostOptions& options) : _implementation(std::make_unique<Implementation>(options)) {}

// Defined here because the unique_ptr can delete Implementation only where that class is complete.
Host::~Host() = default;

std::uint16_t Host::Port() const {
    return _implementation->Port();
}

std::chrono::steady_clock::duration Host::IdleTime() const {
    return _implementation->IdleTime();
}

}  // namespace tarnwick::host
