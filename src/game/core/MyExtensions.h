#pragma once

#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "engine/base/Error.h"
#include "engine/base/Tween.h"
#include "engine/scene/Node.h"

namespace tarnwick {
namespace audio {
class AudioSource;
}
namespace render {
class MeshRenderer;
}
namespace widgets {
class CanvasGroup;
class Graphic;
class Slider;
}  // namespace widgets
}  // namespace tarnwick

/// Small operations that the whole game leans on.
namespace tarnwick::MyExtensions {

/// The one generator behind every draw here, seeded from the clock.
std::mt19937& Generator();
/// Throws for a count of 0.
size_t RandomIndex(size_t count);

template <class List>
    requires std::ranges::random_access_range<List>
const auto& Random(const List& list) {
    return list[RandomIndex(std::size(list))];
}

/// The place of the weight that a draw of `unit`, in [0, 1), falls on. Throws when there is none.
size_t WeightedIndex(const std::vector<int>& weights, double unit);

/// From a table of item to weight.
template <class Weights>
    requires requires { typename Weights::mapped_type; }
auto Random(const Weights& weights) {
    std::vector<int> numbers;
    numbers.reserve(weights.size());
    for (const auto& [item, weight] : weights) numbers.push_back(weight);
    return std::next(weights.begin(), WeightedIndex(numbers, std::generate_canonical<double, 32>(Generator())))->first;
}

/// Distinct elements in the order drawn; the whole list, in its order, when it has no more than `count`.
template <class T>
std::vector<T> RandomCount(std::vector<T> list, size_t count) {
    if (count >= list.size()) return list;
    std::ranges::shuffle(list, Generator());
    list.erase(list.begin() + count, list.end());
    return list;
}

/// Follows names joined by "/". Each is a direct child, or else the only node of that name at or below the one
/// before. Logs and throws when there is none or several.
Node& GetComponentByName(const Component& src, std::string_view name);
/// Each name is the only node of that name at or below the one before. Throws when there is none or several.
Node& GetComponentByName(const Node& src, std::string_view name);
/// That node's T; empty when it has none.
template <class T, class Source>
Handle<T> GetComponentByName(const Source& src, std::string_view name) {
    if constexpr (std::is_same_v<T, Node>) {
        return GetComponentByName(src, name);
    } else {
        return GetComponentByName(src, name).template GetComponent<T>();
    }
}

/// The action does not run when the component's node is deactivated or destroyed first.
RoutineHandle Delay(Component& component, float duration, std::function<void()> action);

/// Turns the node's y axis, in the screen plane, towards a node's world position or a point in its parent's space.
void LookAt2d(Node& node, const Node& target);
void LookAt2d(Node& node, Vector2 point);

inline Vector3 CopyXY(Vector2 xy, std::optional<Vector3> from = std::nullopt) {
    return {xy, from ? from->z : 0};
}
inline std::vector<Node*> GetChildren(const Node& node) {
    return node.Children();
}
/// Unless `immediate`, they stay, and count, until the end of the frame.
void DestroyAllChildren(Node& node, bool immediate = false);

/// Hexadecimal, with or without "#". White for anything else.
Color ToColor(std::string_view text);
void Highlight(render::MeshRenderer& renderer, std::optional<Color> color = std::nullopt);
float GetAlpha(const widgets::Graphic& graphic);
void SetAlpha(widgets::Graphic& graphic, float alpha);

// Each stops whatever animates its target, and takes no time unless `animate`.
Tween ToValue(widgets::Slider& slider, float value, float duration, bool animate = true, Ease ease = Ease::OutQuad);
Tween ToAlpha(widgets::Graphic& graphic, float value, float duration, bool animate = true, Ease ease = Ease::OutQuad);
Tween ToAlpha(widgets::CanvasGroup& canvasGroup, float value, float duration, bool animate = true,
              Ease ease = Ease::OutQuad);

/// A text of more than `max` UTF-16 units is cut there, and "..." follows.
std::string TrimExcess(std::string_view text, size_t max);

/// Makes a source positional or flat, fading from its place to `maxDistance`.
Handle<audio::AudioSource> SetAudioSource(const Handle<audio::AudioSource>& source, float maxDistance,
                                          bool is3d = true);

template <class Dictionary, class Key, class Value = typename Dictionary::mapped_type>
Value SafeGet(const Dictionary& dictionary, const Key& key, const std::type_identity_t<Value>& defaultValue = {}) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? defaultValue : found->second;
}

}  // namespace tarnwick::MyExtensions
