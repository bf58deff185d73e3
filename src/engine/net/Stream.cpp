/*
 * Each number ends up in Fixed, which appends its bytes to the output or takes them off the front
 * of the input. Ints, 64-bit numbers and lengths are first cut into groups of seven bits. Nothing
 * in the bytes names a type, so a reader must ask for the same types in the same order as the
 * writer.
 */
#include "engine/net/Stream.h"

#include <bit>
#include <cstring>
#include <limits>

#include "engine/base/Error.h"

namespace tarnwick::net {

void Stream::Require(bool isWellFormed) {
    if (!isWellFormed) throw Error("A network value is malformed");
}

template <class Number>
void Stream::Fixed(Number& value) {
    static_assert(std::endian::native == std::endian::little);
    Number number = value;
    if (IsReading()) {
        Require(_input.size() >= sizeof number);
        std::memcpy(&number, _input.data(), sizeof number);
        _input.remove_prefix(sizeof number);
    }
    Require(std::isfinite(number));
    if (IsWriting()) _output->append(reinterpret_cast<const char*>(&number), sizeof number);
    // Stored last, so that a throw above leaves the caller's value untouched.
    value = number;
}

void Stream::Serialize(bool& value) {
    std::uint8_t byte = value;
    Fixed(byte);
    Require(byte <= 1);
    value = byte != 0;
}

// Lowest seven bits first; the top bit says that more follow. 300 becomes AC 02 and reads back as
// 44 + (2 << 7). When reading, Fixed replaces the byte made from the old value.
void Stream::Serialize(std::uint64_t& value) {
    constexpr std::uint8_t kMore = 0x80;
    constexpr int kBitsPerByte = 7;
    std::uint64_t result = 0;
    for (int shift = 0;; shift += kBitsPerByte) {
        // Allows ten bytes at most and keeps the shifts below 64, beyond which they are undefined.
        Require(shift < std::numeric_limits<std::uint64_t>::digits);
        const std::uint64_t rest = value >> shift;
        auto byte = static_cast<std::uint8_t>(rest < kMore ? rest : rest | kMore);
        Fixed(byte);
        result |= static_cast<std::uint64_t>(byte & ~kMore) << shift;
        if ((byte & kMore) == 0) break;
    }
    value = result;
}

void Stream::Serialize(int& value) {
    // The sign goes into the lowest bit, so that small negative numbers stay short.
    std::uint64_t folded = static_cast<std::uint32_t>(value) << 1 ^ static_cast<std::uint32_t>(value >> 31);
    Serialize(folded);
    Require(folded <= std::numeric_limits<std::uint32_t>::max());
    // -3 was folded to 5: 5 >> 1 is 2, and flipping its bits because 5 is odd gives -3.
    value = static_cast<int>(folded >> 1 ^ -(folded & 1));
}

void Stream::Serialize(float& value) {
    Fixed(value);
}

void Stream::Serialize(double& value) {
    Fixed(value);
}

void Stream::Serialize(std::string& value) {
    const std::size_t length = Count(value.size());
    if (IsWriting()) {
        _output->append(value);
    } else {
        value = _input.substr(0, length);
        _input.remove_prefix(length);
    }
}

void Stream::Serialize(Vector3& value) {
    Vector3 vector = value;
    (*this)(vector.x, vector.y, vector.z);
    value = vector;
}

void Stream::Serialize(Quaternion& value) {
    constexpr float kUnit = std::numeric_limits<std::int16_t>::max();
    // The cast to 16 bits would hide a NaN from the check in Fixed.
    Require(IsReading() || IsFinite(value));
    Quaternion rotation = kNoRotation;
    for (int axis = 0; axis < 4; ++axis) {
        auto part = static_cast<std::int16_t>(Round(std::clamp(value[axis], -1.0f, 1.0f) * kUnit));
        Fixed(part);
        rotation[axis] = part / kUnit;
    }
    if (IsReading()) value = glm::normalize(rotation);
}

std::size_t Stream::Count(std::size_t count) {
    std::uint64_t number = count;
    Serialize(number);
    Require(IsWriting() || number <= _input.size());
    return number;
}

}  // namespace tarnwick::net
