/*
 * Serves HTTP on one thread that runs a single io_context, so connections and the batch share
 * state without locks. When the listening socket becomes readable, every waiting client is
 * accepted and gets a Connection that starts to read. A complete request goes to the Batch, whose
 * posted answer() calls the handler once for all that have gathered and gives each connection its
 * response. After writing, a connection reads the next request or, if it is not kept alive, shuts
 * down its sending side and drains the input for a while.
 */
#include "host/http/HttpServer.h"

#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "game/backend/Envelopes.h"

namespace tarnwick::host {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using namespace std::chrono_literals;
using Tcp = asio::ip::tcp;
using Executor = asio::io_context::executor_type;
using Socket = asio::basic_stream_socket<Tcp, Executor>;

// This also limits how long a kept-alive connection may stay silent, because the clock starts when
// the wait for the next request begins.
constexpr auto kRequestTimeout = 2min;
constexpr auto kResponseTimeout = 10min;
constexpr auto kLingerTimeout = 5s;
constexpr auto kAcceptBackOff = 100ms;
constexpr std::size_t kDiscardBytes = std::size_t{16} * 1024;
constexpr unsigned kHttp11 = 11;

class Connection;

/// Collects the requests that became complete in one pass of the event loop and answers them together.
class Batch {
public:
    Batch(asio::io_context& context, HttpServer::Handler handler) : _context(context), _handler(std::move(handler)) {}

    // The first request posts answer(), which queues behind the completions that are already
    // waiting. If three reads have finished, the first posts, the other two join, and the handler
    // sees all three. The shared pointer keeps a connection alive in between, when it has no
    // operation of its own.
    void Add(HttpRequest request, std::shared_ptr<Connection> connection) {
        if (_requests.empty()) {
            asio::post(_context, [this] { answer(); });
        }
        _requests.push_back(std::move(request));
        _connections.push_back(std::move(connection));
    }

private:
    void answer();

    asio::io_context& _context;
    HttpServer::Handler _handler;
    // Both vectors grow together: the request at an index came from the connection at the same
    // index.
    std::vector<HttpRequest> _requests;
    std::vector<std::shared_ptr<Connection>> _connections;
};

/// One client's socket. It lives for as long as an operation or the batch holds it.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Socket socket, Batch& batch) : _stream(std::move(socket)), _batch(batch) {}

    void Read() {
        // A parser takes one message only, so each request needs a new one. _buffer is kept, as it
        // may already hold the start of the next request.
        _parser.emplace();
        _parser->header_limit(HttpServer::kMaxHeaderBytes);
        _parser->body_limit(HttpServer::kMaxBodyBytes);
        _stream.expires_after(kRequestTimeout);
        http::async_read(_stream, _buffer, *_parser,
                         [self = shared_from_this()](beast::error_code error, std::size_t) { self->onRead(error); });
    }

    void Respond(HttpResponse response) {
        if (response.File.empty()) {
            write<http::string_body>(response, std::move(response.Body));
            return;
        }
        http::file_body::value_type file;
        beast::error_code error;
        file.open(response.File.c_str(), beast::file_mode::scan, error);
        if (error) {
            // This response names no file, so the second call takes the string branch and the
            // recursion ends there.
            Respond({.Status = HttpStatus::NotFound});
            return;
        }
        write<http::file_body>(response, std::move(file));
    }

private:
    void onRead(beast::error_code error) {
        // A request over a limit still goes to the handler, which can then answer it. After any
        // other error, such as a timeout or a closed connection, nothing holds this object any
        // more and the socket closes.
        const bool isTooLarge = error == http::error::header_limit || error == http::error::body_limit;
        if (error && !isTooLarge) {
            return;
        }
        auto& message = _parser->get();
        // The rest of an oversized request is still unread, so no further request can be parsed
        // from this connection.
        _keepAlive = !isTooLarge && message.keep_alive();
        if (!isTooLarge && message.method() != http::verb::get && message.method() != http::verb::post) {
            Respond({.Status = HttpStatus::BadRequest});
            return;
        }
        _batch.Add({.IsPost = message.method() == http::verb::post,
                    .Target = std::string(message.target()),
                    .Body = std::move(message.body()),
                    .RequestId = std::string(message[RequestIds::Header]),
                    .IsTooLarge = isTooLarge},
                   shared_from_this());
    }

    template <class Body>
    void write(const HttpResponse& response, typename Body::value_type body) {
        http::response<Body> message(static_cast<http::status>(response.Status), kHttp11, std::move(body));
        message.set(http::field::content_type, response.ContentType);
        message.keep_alive(_keepAlive);
        // Sets Content-Length from the body, which for a file is its size, so it needs the body in
        // place.
        message.prepare_payload();
        // The generator owns the message along with its text or open file, so nothing local has to
        // outlive the asynchronous write.
        write(http::message_generator(std::move(message)));
    }

    void write(http::message_generator message) {
        _stream.expires_after(kResponseTimeout);
        beast::async_write(
            _stream, std::move(message),
            [self = shared_from_this()](beast::error_code error, std::size_t) { self->onWritten(error); });
    }

    void onWritten(beast::error_code error) {
        if (error) {
            return;
        }
        if (_keepAlive) {
            Read();
            return;
        }
        // NOLINTNEXTLINE(bugprone-unused-return-value): the same error is in `error`
        _stream.socket().shutdown(Tcp::socket::shutdown_send, error);
        // Set once and not renewed in discard(), so a client that keeps sending is cut off after
        // five seconds in all.
        _stream.expires_after(kLingerTimeout);
        discard();
    }

    /// Closing a socket with unread input resets it, and the client would lose the reply that says what was wrong.
    void discard() {
        // The bytes are never committed to the buffer, so each pass overwrites the same space and
        // the buffer does not grow.
        _stream.async_read_some(_buffer.prepare(kDiscardBytes),
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    if (!error) {
                                        self->discard();
                                    }
                                });
    }

    beast::basic_stream<Tcp, Executor> _stream;
    Batch& _batch;
    // The cap is 8 + 64 + 16 = 88 KiB: the largest header and body that are accepted, and room for
    // discard() on top. A flat_buffer throws when it is asked to grow past its cap.
    beast::flat_buffer _buffer{HttpServer::kMaxHeaderBytes + HttpServer::kMaxBodyBytes + kDiscardBytes};
    std::optional<http::request_parser<http::string_body>> _parser;
    bool _keepAlive = false;
};

void Batch::answer() {
    // Emptying both vectors first lets the next Add() post a new answer(), even if the handler
    // throws.
    const auto requests = std::exchange(_requests, {});
    const auto connections = std::exchange(_connections, {});
    auto responses = _handler(requests);
    for (std::size_t i = 0; i < connections.size(); ++i) {
        // With too few responses at() throws. run() logs that, and the connections left without a
        // reply close as the local vector goes.
        connections[i]->Respond(std::move(responses.at(i)));
    }
}

}  // namespace

// The order of the members matters. _context comes first because the acceptor, the timer and the
// batch use it, and _thread comes last so that it is joined before anything it uses is destroyed.
class HttpServer::Implementation {
public:
    Implementation(const Tcp::endpoint& endpoint, Handler handler)
        : _acceptor(_context.get_executor(), endpoint),
          _port(_acceptor.local_endpoint().port()),
          _batch(_context, std::move(handler)) {
        _acceptor.non_blocking(true);
        // The wait must be registered before the thread starts: run() on a context without work
        // returns at once and leaves it stopped, which would end the loop.
        awaitClients();
        _thread = std::jthread([this] { run(); });
    }

    // Stopping makes run() return, so that the destructor of _thread can join it.
    ~Implementation() { _context.stop(); }

    std::uint16_t Port() const { return _port; }

private:
    /// An exception costs the connections that it passes through, not the server.
    void run() {
        while (!_context.stopped()) {
            try {
                _context.run();
            } catch (const std::exception& error) {
                Log::Error("HTTP: {}", error.what());
            }
        }
    }

    void awaitClients() {
        _acceptor.async_wait(Tcp::socket::wait_read, [this](beast::error_code) { acceptAll(); });
    }

    /// Taking one client per pass would leave the others waiting behind every busy connection.
    void acceptAll() {
        beast::error_code error;
        while (!error) {
            Socket socket = _acceptor.accept(_context.get_executor(), error);
            if (!error) {
                beast::error_code ignored;
                // NOLINTNEXTLINE(bugprone-unused-return-value): the same error is in `ignored`
                socket.set_option(Tcp::no_delay(true), ignored);
                std::make_shared<Connection>(std::move(socket), _batch)->Read();
            }
        }
        // The non-blocking accept reports would_block once no client is left, which is the normal
        // end of the loop. Any other error takes the delayed path below.
        if (error == asio::error::would_block) {
            awaitClients();
            return;
        }
        // Out of file descriptors, most likely: trying again at once would only spin.
        _backOff.expires_after(kAcceptBackOff);
        _backOff.async_wait([this](beast::error_code) { acceptAll(); });
    }

    asio::io_context _context{1};
    asio::basic_socket_acceptor<Tcp, Executor> _acceptor;
    std::uint16_t _port;
    asio::steady_timer _backOff{_context};
    Batch _batch;
    std::jthread _thread;
};

HttpServer::HttpServer(const std::string& address, std::uint16_t port, Handler handler) {
    try {
        _implementation =
            std::make_unique<Implementation>(Tcp::endpoint(asio::ip::make_address(address), port), std::move(handler));
    } catch (const boost::system::system_error& error) {
        throw Error("Cannot open TCP port {}: {}", port, error.code().message());
    }
}

// Defined here because unique_ptr needs the complete Implementation to delete it.
HttpServer::~HttpServer() = default;

std::uint16_t HttpServer::Port() const {
    return _implementation->Port();
}

}  // namespace tarnwick::host
