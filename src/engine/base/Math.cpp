/*
 * Parses colours, interpolates, does arithmetic on angles and rotations, and draws random samples.
 * Angles come in and go out as degrees and turn into radians only around the trigonometry.
 * LerpAngle rests on DeltaAngle and that on Repeat, while the random shapes draw on one generator
 * per thread.
 */
#include "engine/base/Math.h"

#include <array>
#include <charconv>
#include <limits>
#include <random>

namespace tarnwick {

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.starts_with('#')) return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

    // "#F80" has one digit per channel: 15 / 15 = 1, 8 / 15 = 0.53 and 0, and alpha keeps its 1.
    const size_t digits = text.size() <= 4 ? 1 : 2;
    std::array channels = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i * digits < text.size(); ++i) {
        const char* first = text.data() + i * digits;
        unsigned value = 0;
        // Parsing stops at the first character that is no hex digit, so "1G" ends one short and is
        // refused.
        if (std::from_chars(first, first + digits, value, 16).ptr != first + digits) return std::nullopt;
        channels[i] = static_cast<float>(value) / (digits == 1 ? 15.0f : 255.0f);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color Lerp(Color from, Color to, float factor) {
    return {Lerp(from.R, to.R, factor), Lerp(from.G, to.G, factor), Lerp(from.B, to.B, factor),
            Lerp(from.A, to.A, factor)};
}

Quaternion Lerp(Quaternion from, Quaternion to, float factor) {
    return glm::normalize(glm::slerp(from, to, Clamp01(factor)));
}

float LerpAngle(float from, float to, float factor) {
    // The result is not wrapped: halfway from 350 to 10 is 350 + 20 * 0.5 = 360.
    return from + DeltaAngle(from, to) * Clamp01(factor);
}

float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

int Round(double value) {
    using Limits = std::numeric_limits<int>;
    // The clamp would let NaN through, and converting NaN to int is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp<double>(std::nearbyint(value), Limits::min(), Limits::max()));
}

float Repeat(float value, float length) {
    const float wrapped = value - std::floor(value / length) * length;
    // A tiny negative value can round up to `length` itself: -1e-9 wrapped by 360 gives 360, which
    // becomes 0. A zero length gives NaN, which fails both comparisons and also becomes 0.
    return wrapped >= 0 && wrapped < length ? wrapped : 0;
}

float DeltaAngle(float from, float to) {
    const float delta = Repeat(to - from, 360);
    // From 10 to 350 the wrapped difference is 340, which becomes -20.
    return delta > 180 ? delta - 360 : delta;
}

float MoveTowards(float from, float to, float maxStep) {
    return std::abs(to - from) <= maxStep ? to : from + std::copysign(1.0f, to - from) * maxStep;
}

Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    const float distance = glm::distance(from, to);
    // The zero test prevents a division by zero when the points coincide and maxStep is negative.
    return distance <= maxStep || distance == 0 ? to : from + (to - from) * (maxStep / distance);
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    return angle <= maxDegrees ? to : Lerp(from, to, maxDegrees / angle);
}

bool IsFinite(Vector3 vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

bool IsFinite(Quaternion rotation) {
    return IsFinite(Vector3(rotation.x, rotation.y, rotation.z)) && std::isfinite(rotation.w);
}

float Angle(Vector3 a, Vector3 b) {
    // Both atan2 arguments scale with the two lengths, so the vectors need not be normalized.
    // Unlike an arc cosine, this stays precise near 0 and 180.
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

float Angle(Quaternion a, Quaternion b) {
    const Quaternion turn = glm::conjugate(a) * b;
    // q and -q are the same rotation; the absolute value picks the shorter turn, at most 180.
    return glm::degrees(2 * std::atan2(glm::length(Vector3(turn.x, turn.y, turn.z)), std::abs(turn.w)));
}

Quaternion Euler(Vector3 angles) {
    return AngleAxis(angles.y, kUp) * AngleAxis(angles.x, kRight) * AngleAxis(angles.z, kForward);
}

Vector3 EulerAngles(Quaternion rotation) {
    const glm::dmat3 axes = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    // axes[2] is where forward ends up, and this is its horizontal length. Near zero it no longer
    // defines a yaw.
    const double level = std::hypot(axes[2].x, axes[2].z);
    glm::dvec3 radians(std::atan2(-axes[2].y, level), 0, 0);
    if (level > 1e-4) {
        radians.y = std::atan2(axes[2].x, axes[2].z);
        radians.z = std::atan2(axes[0].y, axes[1].y);
    } else {
        // Straight up or down, yaw and roll turn about one axis: yaw takes all of it.
        radians.y = std::atan2(-axes[0].z, axes[0].x);
    }
    const auto wrap = [](double angle) {
        constexpr double kNoise = 1e-4;
        // Without the noise limit, a pitch of -0.00001 would come out as almost 360.
        return std::abs(angle) < kNoise ? 0 : Repeat(static_cast<float>(angle), 360);
    };
    const glm::dvec3 degrees = glm::degrees(radians);
    return {wrap(degrees.x), wrap(degrees.y), wrap(degrees.z)};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 direction = Normalized(axis);
    return direction == Vector3(0) ? kNoRotation : glm::angleAxis(glm::radians(degrees), direction);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = Normalized(forward);
    if (z == Vector3(0)) return kNoRotation;
    Vector3 x = Normalized(glm::cross(up, z));
    // Here `up` is zero or parallel to `forward`. For a steep z the substitute is chosen so that x
    // becomes kRight, both straight up and straight down.
    if (x == Vector3(0)) x = Normalized(glm::cross(std::abs(z.y) > 0.9f ? kForward * -z.y : kUp, z));
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

namespace Random {
namespace {

std::mt19937& Generator() {
    thread_local std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

float Value() {
    constexpr unsigned kMantissaBits = 24;
    // A float holds 24 bits exactly, so the largest result is 1 - 2^-24 and rounding cannot reach
    // 1.
    return static_cast<float>(Generator()() >> (32 - kMantissaBits)) / (1u << kMantissaBits);
}

float Range(float min, float max) {
    return min + (max - min) * Value();
}

int Range(int min, int max) {
    return max <= min ? min : std::uniform_int_distribution(min, max - 1)(Generator());
}

Vector2 InsideUnitCircle() {
    const float angle = glm::radians(Range(0.0f, 360.0f));
    // The square root spreads points evenly over the area; without it they would crowd at the
    // centre.
    return Vector2(std::cos(angle), std::sin(angle)) * std::sqrt(Value());
}

Vector3 OnUnitSphere() {
    const float height = Range(-1.0f, 1.0f);
    const float angle = glm::radians(Range(0.0f, 360.0f));
    const float radius = std::sqrt(1 - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

Vector3 InsideUnitSphere() {
    return OnUnitSphere() * std::cbrt(Value());
}

// Affects the calling thread's generator only.
void Seed(unsigned seed) {
    Generator().seed(seed);
}

}  // namespace Random
}  // namespace tarnwick
