#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tarnwick::host {

struct HttpRequest {
    bool IsPost = false;
    /// Path and query, as they were sent.
    std::string Target;
    std::string Body;
    /// The header that marks the copies of one request (RequestIds::Header); empty when there is none.
    std::string RequestId;
    /// The request passed a size limit and was not read to its end. The connection closes after the reply.
    bool IsTooLarge = false;
};

enum class HttpStatus { Ok = 200, BadRequest = 400, NotFound = 404, ServerError = 500 };

struct HttpResponse {
    HttpStatus Status = HttpStatus::Ok;
    std::string Body;
    const char* ContentType = "application/json";
    /// When set, this file is streamed in place of Body.
    std::filesystem::path File;
};

/// An HTTP/1.1 server for GET and POST on one thread of its own, from construction to destruction.
///
/// Requests that arrive together reach the handler together, so that it can make them all durable with one
/// flush to disk. The handler runs on the server's thread and returns one response per request, in order.
class HttpServer {
public:
    using Handler = std::function<std::vector<HttpResponse>(std::span<const HttpRequest>)>;

    static constexpr std::uint32_t kMaxHeaderBytes = 8 * 1024;
    static constexpr std::uint32_t kMaxBodyBytes = 64 * 1024;

    /// Port 0 takes any free port. Throws an Error when it cannot listen.
    HttpServer(const std::string& address, std::uint16_t port, Handler handler);
    ~HttpServer();

    std::uint16_t Port() const;

private:
    class Implementation;
    std::unique_ptr<Implementation> _implementation;
};

}  // namespace tarnwick::host
