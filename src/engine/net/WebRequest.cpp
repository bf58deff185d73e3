/*
 * Runs HTTP transfers on libcurl's multi interface, with one pool for each thread. The constructor
 * sets up a handle and adds it to the pool, but bytes move only when IsDone drives the pool. That
 * call moves the transfers of the whole thread and hands each result to the Transfer it belongs
 * to, so one request may be finished by a call on another. Receive gathers the body meanwhile, and
 * Finish settles the status and the error text.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <cstdlib>

#include "engine/base/Error.h"

namespace tarnwick::net {

namespace {

template <auto Free>
struct FreedBy {
    void operator()(auto* pointer) const { Free(pointer); }
};

/// The connection pool of this thread. Requests share it, so one that outlives the thread's variables is safe.
std::shared_ptr<CURLM> ThreadPool() {
    // Runs once for the process, before the first pool is made; other threads wait for it here.
    [[maybe_unused]] static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    thread_local const std::shared_ptr<CURLM> pool(curl_multi_init(), curl_multi_cleanup);
    return pool;
}

/// A host on this machine is never reached through the user's proxy.
std::string DirectHosts() {
    const char* chosen = std::getenv("no_proxy");
    if (!chosen) chosen = std::getenv("NO_PROXY");
    // The library takes "*" to mean every host only when it stands alone, so it cannot join the
    // list below.
    if (chosen && std::string_view(chosen) == "*") return chosen;
    return fmt::format("localhost,127.0.0.1,::1,{}", chosen ? chosen : "");
}

}  // namespace

// Members are destroyed in reverse order: the handle goes before the header list it points to, and
// the pool goes last.
struct WebRequest::Transfer {
    std::shared_ptr<CURLM> Pool = ThreadPool();
    std::unique_ptr<curl_slist, FreedBy<curl_slist_free_all>> Headers;
    std::unique_ptr<CURL, FreedBy<curl_easy_cleanup>> Easy{curl_easy_init()};
    std::string Body;
    std::string Failure;
    long Status = 0;
    bool IsDone = false;

    // Appending returns the head of the same list, so the pointer is released first; otherwise
    // reset would free the list that it is given.
    void AddHeader(const char* line) { Headers.reset(curl_slist_append(Headers.release(), line)); }

    static std::size_t Receive(const char* bytes, std::size_t, std::size_t count, void* self) {
        std::string& body = static_cast<Transfer*>(self)->Body;
        // Returning less than was offered makes the library abort the transfer, which then ends as
        // a network error. The body never exceeds the limit, so the subtraction cannot wrap.
        if (count > kMaxReplyBytes - body.size()) return 0;
        body.append(bytes, count);
        return count;
    }

    void Finish(CURLcode result) {
        constexpr long kFirstErrorStatus = 400;
        IsDone = true;
        curl_easy_getinfo(Easy.get(), CURLINFO_RESPONSE_CODE, &Status);
        if (result != CURLE_OK) {
            Failure = curl_easy_strerror(result);
            // Part of a reply is not kept, whereas the page that comes with a 404 stays readable.
            Body.clear();
        } else if (Status >= kFirstErrorStatus) {
            Failure = fmt::format("HTTP status {}", Status);
        }
    }
};

WebRequest::WebRequest(const std::string& url, const std::vector<std::string>& headers,
                       const std::optional<std::string>& body)
    : _transfer(std::make_unique<Transfer>()) {
    constexpr long kMaxRedirects = 5, kReadBytes = 512 << 10;
    CURL* easy = _transfer->Easy.get();
    if (!easy || !_transfer->Pool) throw Error("HTTP is not available");

    for (const std::string& header : headers) _transfer->AddHeader(header.c_str());
    if (body) {
        // A header without a value turns off the one that the library would add.
        _transfer->AddHeader("Accept:");
        // For a large body the library would otherwise ask the server's leave first and wait for
        // the answer.
        _transfer->AddHeader("Expect:");
        // The size must be set before the copy is made, or the library would measure the body up
        // to its first zero byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body->data());
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, _transfer->Headers.get());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // An exchange that starts on https must not be redirected to plain http.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, url.starts_with("https:") ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, DirectHosts().c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, long{kConnectSeconds});
    // Less than one byte a second for kStallSeconds counts as a stall. There is no limit on the
    // total time, so a long download may go on.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long{kStallSeconds});
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReadBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, _transfer.get());
    // Lets IsDone find the Transfer from a bare handle. Its address stays the same for the life of
    // the request.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, _transfer.get());
    if (curl_multi_add_handle(_transfer->Pool.get(), easy) != CURLM_OK) _transfer->Finish(CURLE_FAILED_INIT);
}

// The handle must leave the pool before it is cleaned up, which happens when the members are
// destroyed.
WebRequest::~WebRequest() {
    curl_multi_remove_handle(_transfer->Pool.get(), _transfer->Easy.get());
}

bool WebRequest::IsDone() {
    // A finished request no longer drives the pool, so those still waiting must be asked
    // themselves.
    if (_transfer->IsDone) return true;
    int count = 0;
    curl_multi_perform(_transfer->Pool.get(), &count);
    // A message can be read only once, so those of other requests must be delivered here too.
    while (const CURLMsg* message = curl_multi_info_read(_transfer->Pool.get(), &count)) {
        void* finished = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &finished);
        if (message->msg == CURLMSG_DONE) static_cast<Transfer*>(finished)->Finish(message->data.result);
    }
    return _transfer->IsDone;
}

const std::string& WebRequest::ErrorText() const {
    return _transfer->Failure;
}

int WebRequest::Status() const {
    return static_cast<int>(_transfer->Status);
}

float WebRequest::Progress() const {
    if (_transfer->IsDone) return 1;
    curl_off_t total = 0;
    curl_easy_getinfo(_transfer->Easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    // The total is -1 while the length is unknown, which gives 0 until the request is done.
    return total > 0 ? static_cast<float>(_transfer->Body.size()) / static_cast<float>(total) : 0;
}

const std::string& WebRequest::Text() const {
    return _transfer->Body;
}

// Points into the body, which may move while bytes still arrive, so take it once the request is
// done and keep it no longer than the request.
std::span<const std::uint8_t> WebRequest::Data() const {
    return {reinterpret_cast<const std::uint8_t*>(Text().data()), Text().size()};
}

std::string EscapeUrl(std::string_view text) {
    if (text.empty()) return {};  // The library takes a length of 0 to mean "measure it".
    const std::unique_ptr<char, FreedBy<curl_free>> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())));
    if (!escaped) throw Error("The text is too long for an address");
    return escaped.get();
}

}  // namespace tarnwick::net
