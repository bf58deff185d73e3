#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

/// Left-handed space: x right, y up, z forward, in metres. Angles are degrees. Vectors start as zero and
/// quaternions as no rotation.
namespace tarnwick {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix = glm::mat4;

inline constexpr Vector3 kRight{1, 0, 0};
inline constexpr Vector3 kUp{0, 1, 0};
inline constexpr Vector3 kForward{0, 0, 1};
inline constexpr Quaternion kNoRotation{1, 0, 0, 0};

/// Channels from 0 to 1, as authored (sRGB), with straight alpha.
struct Color {
    float R = 1, G = 1, B = 1, A = 1;

    constexpr Color WithAlpha(float alpha) const { return {R, G, B, alpha}; }
    constexpr Color operator*(const Color& other) const { return {R * other.R, G * other.G, B * other.B, A * other.A}; }
    bool operator==(const Color&) const = default;

    /// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> Parse(std::string_view text);
};

namespace Colors {
inline constexpr Color White{1, 1, 1}, Black{0, 0, 0}, Clear{0, 0, 0, 0}, Gray{0.5f, 0.5f, 0.5f};
inline constexpr Color Red{1, 0, 0}, Green{0, 1, 0}, Blue{0, 0, 1}, Yellow{1, 0.92f, 0.016f};
}  // namespace Colors

/// NaN counts as 0.
constexpr float Clamp01(float value) {
    return value > 0 ? std::min(value, 1.0f) : 0.0f;
}

/// Every Lerp clamps its factor to 0..1.
constexpr float Lerp(float from, float to, float factor) {
    return from + (to - from) * Clamp01(factor);
}
template <glm::length_t N>
glm::vec<N, float> Lerp(glm::vec<N, float> from, glm::vec<N, float> to, float factor) {
    return from + (to - from) * Clamp01(factor);
}
Color Lerp(Color from, Color to, float factor);
/// Along the shorter arc.
Quaternion Lerp(Quaternion from, Quaternion to, float factor);
float LerpAngle(float from, float to, float factor);
/// Where `value` lies between the two, 0..1.
float InverseLerp(float from, float to, float value);

/// Halves go to the even number. NaN is 0, and what an int cannot hold is the nearest that it can.
int Round(double value);
/// `value` wrapped into [0, length).
float Repeat(float value, float length);
/// The shortest turn from one angle to another, in (-180, 180].
float DeltaAngle(float from, float to);
float MoveTowards(float from, float to, float maxStep);
Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

/// Zero for a vector too short to have a direction.
template <glm::length_t N>
glm::vec<N, float> Normalized(glm::vec<N, float> vector) {
    const float length = glm::length(vector);
    return length > 1e-5f ? vector / length : glm::vec<N, float>(0);
}
bool IsFinite(Vector3 vector);
bool IsFinite(Quaternion rotation);
float Angle(Vector3 a, Vector3 b);
float Angle(Quaternion a, Quaternion b);

/// Roll (z), then pitch (x), then yaw (y). Positive pitch looks down, positive yaw turns right.
Quaternion Euler(Vector3 angles);
inline Quaternion Euler(float pitch, float yaw, float roll) {
    return Euler({pitch, yaw, roll});
}
/// Each in [0, 360).
Vector3 EulerAngles(Quaternion rotation);
Quaternion AngleAxis(float degrees, Vector3 axis);
/// Turns z into `forward`. No rotation for a zero vector.
Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);

/// The engine's own generator, one per thread.
namespace Random {
/// In [0, 1).
float Value();
float Range(float min, float max);
/// `max` is excluded; an empty range gives `min`.
int Range(int min, int max);
Vector2 InsideUnitCircle();
Vector3 InsideUnitSphere();
Vector3 OnUnitSphere();
void Seed(unsigned seed);
}  // namespace Random

}  // namespace tarnwick
