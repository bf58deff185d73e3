#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::net {

/// One HTTP exchange that never blocks. It starts when it is made and is abandoned when it is destroyed:
///
///     WebRequest request(url);
///     co_await request;
///     if (!request.HasFailed()) Use(request.Text());
///
/// Only http and https addresses are fetched, and certificates are verified. A request stays on the thread that made
/// it, whose requests share their connections.
class WebRequest {
public:
    static constexpr int kConnectSeconds = 10;
    /// A transfer that makes no progress for this long fails.
    static constexpr int kStallSeconds = 30;
    static constexpr std::size_t kMaxReplyBytes = 256 << 20;

    /// A POST when there is a body, else a GET. A header is a whole line: "Accept: text/plain".
    explicit WebRequest(const std::string& url, const std::vector<std::string>& headers = {},
                        const std::optional<std::string>& body = std::nullopt);
    ~WebRequest();

    /// Also moves the thread's transfers along: ask it once a frame.
    bool IsDone();
    /// A network error, or a status of 400 or above.
    bool HasFailed() const { return !ErrorText().empty(); }
    /// Empty unless it has failed.
    const std::string& ErrorText() const;
    /// 0 until a reply has come.
    int Status() const;
    /// How much of the reply has arrived, 0..1.
    float Progress() const;

    /// The reply's body, also that of an error status. Empty after a network error.
    const std::string& Text() const;
    std::span<const std::uint8_t> Data() const;

private:
    struct Transfer;
    std::unique_ptr<Transfer> _transfer;
};

/// Percent-encodes all but letters, digits and "-._~".
std::string EscapeUrl(std::string_view text);

}  // namespace tarnwick::net
