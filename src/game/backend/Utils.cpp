/*
 * Converts times and bytes to text and back, adds without overflow, and makes ids from the clock.
 * ParseDateTime takes its text apart from the front through a TimeScanner, which throws at the
 * first piece that does not fit. The Base64 functions wrap OpenSSL's block coder and handle sizes
 * and padding around it.
 */
#include "game/backend/Utils.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <utility>

#include "engine/base/Error.h"

using namespace std::chrono;

namespace tarnwick {

namespace {

/// Consumes a date-time text from the front.
class TimeScanner {
public:
    // Both views point into the caller's text, which must outlive the scanner. _text stays whole
    // for the error message while _rest shrinks.
    explicit TimeScanner(std::string_view text) : _text(text), _rest(text) {}

    bool AtEnd() const { return _rest.empty(); }
    bool AtDigit() const { return !AtEnd() && _rest.front() >= '0' && _rest.front() <= '9'; }
    bool Skip(char character) {
        if (!_rest.starts_with(character)) return false;
        _rest.remove_prefix(1);
        return true;
    }
    // Reads exactly `count` digits and checks only the upper bound, so a zero passes here.
    int Digits(int count, int most) {
        int number = 0;
        for (; count > 0; --count, _rest.remove_prefix(1)) {
            Require(AtDigit());
            number = number * 10 + (_rest.front() - '0');
        }
        Require(number <= most);
        return number;
    }
    int After(char separator, int most) {
        Require(Skip(separator));
        return Digits(2, most);
    }
    void Require(bool condition) const {
        if (!condition) throw Error("\"{}\" is not a date and time", _text);
    }

private:
    std::string_view _text;
    std::string_view _rest;
};

}  // namespace

int SaturatingAdd(int a, int b) {
    // The sum is formed in 64 bits, where two ints cannot overflow: INT_MAX + 1 becomes 2147483648
    // and is cut back to INT_MAX.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT_MIN, INT_MAX));
}

std::string FormatDateTime(DateTime time) {
    // floor goes to the earlier midnight even before 1970, so the clock part is never negative: -1
    // ms gives 1969-12-31T23:59:59.999Z.
    const sys_days midnight = floor<days>(time);
    const year_month_day date(midnight);
    const hh_mm_ss clock(time - midnight);
    const auto fraction = clock.subseconds().count();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}Z", int(date.year()), unsigned(date.month()),
                       unsigned(date.day()), clock.hours().count(), clock.minutes().count(), clock.seconds().count(),
                       fraction != 0 ? fmt::format(".{:03}", fraction) : "");
}

DateTime ParseDateTime(std::string_view text) {
    TimeScanner scan(text);
    // Braces guarantee evaluation from left to right. The scanner needs that order, since each
    // call consumes text.
    const year_month_day date{year(scan.Digits(4, 9999)), month(scan.After('-', 12)), day(scan.After('-', 31))};
    // Catches what the single bounds let through, such as month 00 or 30 February.
    scan.Require(date.ok());
    DateTime time = sys_days(date);
    if (scan.Skip('T')) {
        time += hours(scan.Digits(2, 23));
        time += minutes(scan.After(':', 59));
        time += seconds(scan.After(':', 59));
        if (scan.Skip('.')) {
            scan.Require(scan.AtDigit());
            // The digits weigh 100, 10 and 1 ms. After that the weight is 0, so further digits are
            // consumed without effect: ".1239" adds 123 ms.
            for (int weight = 100; scan.AtDigit(); weight /= 10) time += milliseconds(scan.Digits(1, 9) * weight);
        }
        // An offset is subtracted to reach UTC: 12:00:00+02:00 becomes 10:00:00. Without a sign, a
        // "Z" may follow or be absent.
        if (const int sign = scan.Skip('+') ? 1 : scan.Skip('-') ? -1 : 0) {
            time -= sign * hours(scan.Digits(2, 23));
            time -= sign * minutes(scan.After(':', 59));
        } else {
            scan.Skip('Z');
        }
    }
    scan.Require(scan.AtEnd());
    return time;
}

std::string ToBase64(std::span<const std::uint8_t> bytes) {
    // Three bytes make four characters, rounded up, so 4 bytes give 8. The coder also writes a
    // closing zero, which falls on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    return text;
}

Bytes FromBase64(std::string_view text) {
    // OpenSSL forgives white space and misplaced padding, and leaves the padding's bytes in its result.
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    if (text.size() % 4 != 0 || text.substr(0, text.size() - padding).find_first_not_of(kAlphabet) != text.npos)
        throw Error("The text is not Base64");
    Bytes bytes(text.size() / 4 * 3);
    EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // The decoder returns a zero byte for each "=". "QQ==" decodes to 3 bytes, of which 1 remains.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::int64_t Utils::UnixTime() {
    return duration_cast<seconds>(system_clock::now() - UnixEpoch).count();
}

std::int64_t Utils::UnixTimeMilliseconds() {
    return duration_cast<milliseconds>(system_clock::now() - UnixEpoch).count();
}

std::string Utils::NewId() {
    using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto now = system_clock::now();
    const std::time_t clock = system_clock::to_time_t(now);
    std::tm local{};
    // Fills a local buffer instead of the shared one of localtime. Only the offset from UTC is
    // used from it.
    localtime_r(&clock, &local);
    return fmt::format("{:x}", duration_cast<Ticks>(now + seconds(local.tm_gmtoff) - sys_days(2019y / 1 / 1)).count());
}

}  // namespace tarnwick
