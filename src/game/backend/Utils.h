/// The plain values that records are made of, and their text forms.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

using Bytes = std::vector<std::uint8_t>;
/// A point in time in UTC. The empty value is the start of 1970.
using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

/// ISO 8601 in UTC, such as "2024-05-01T12:30:00Z". Milliseconds appear only when there are some.
std::string FormatDateTime(DateTime time);
/// Reads ISO 8601 with an optional fraction and offset; no offset means UTC. Throws for any other text.
DateTime ParseDateTime(std::string_view text);

std::string ToBase64(std::span<const std::uint8_t> bytes);
/// Throws unless the text is padded Base64 in the standard alphabet.
Bytes FromBase64(std::string_view text);

/// A sum that stops at the ends of the range, for counters that a peer or a client reports.
int SaturatingAdd(int a, int b);

struct Utils {
    static constexpr DateTime UnixEpoch{};

    static std::int64_t UnixTime();
    static std::int64_t UnixTimeMilliseconds();
    /// The 100 ns ticks since the start of 2019 in local time, in hexadecimal. It is guessable: never a secret.
    static std::string NewId();
};

}  // namespace tarnwick
