/*
 * Holds the shared helpers for random draws, finding nodes by name, turning nodes, delayed
 * actions, colours, text and sound. The draws go through one generator, and both name lookups go
 * through FollowNames, which differs only in whether direct children come first.
 */
#include "game/core/MyExtensions.h"

#include <chrono>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/render/MeshRenderer.h"

namespace tarnwick::MyExtensions {
namespace {

Node* OnlyNamed(const Node& top, std::string_view name) {
    Node* found = nullptr;
    int count = 0;
    top.Walk(Include::Inactive, [&](Node& node) {
        if (node.Name == name) found = &node, ++count;
    });
    // None and several give the same null, so a caller cannot pick an arbitrary one of several.
    return count == 1 ? found : nullptr;
}

Node& FollowNames(const Node& start, std::string_view path, bool prefersChildren) {
    Node* node = const_cast<Node*>(&start);
    for (const std::string_view name : Split(path, '/')) {
        // With prefersChildren the first direct child of the name wins, whatever lies deeper.
        // Otherwise the list stays empty and each step goes to OnlyNamed. With a child "key" and a
        // grandchild "key", the component lookup returns the child and the node lookup throws.
        const std::vector<Node*> children = prefersChildren ? node->Children() : std::vector<Node*>{};
        const auto child = std::ranges::find(children, name, &Node::Name);
        Node* next = child != children.end() ? *child : OnlyNamed(*node, name);
        if (!next && prefersChildren) Log::Error("NAME: {}", name);
        if (!next) throw Error("\"{}\" does not hold exactly one node named \"{}\"", node->Path(), name);
        node = next;
    }
    return *node;
}

Routine delayed(float duration, std::function<void()> action) {
    co_await Seconds{duration};
    action();
}

Quaternion Facing(Vector2 direction) {
    // atan2 measures from the x axis, but it is the y axis that should point along the direction,
    // hence the 90 degrees less: (0, 1) gives 0 and (1, 0) gives -90.
    return AngleAxis(glm::degrees(std::atan2(direction.y, direction.x)) - 90, kForward);
}

}  // namespace

std::mt19937& Generator() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // Seeded once, at the first call, with the low 32 bits of the clock in steps of 100 ns.
    static std::mt19937 generator(static_cast<std::uint32_t>(
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count()));
    return generator;
}

size_t RandomIndex(size_t count) {
    // The distribution's bounds are inclusive, and for 0 the upper one would wrap round to the
    // largest size_t.
    if (count == 0) throw Error("There is nothing to choose from");
    return std::uniform_int_distribution<size_t>(0, count - 1)(Generator());
}

size_t WeightedIndex(const std::vector<int>& weights, double unit) {
    if (weights.empty()) throw Error("There is nothing to choose from");
    std::vector<int> sums(weights.size());
    std::partial_sum(weights.begin(), weights.end(), sums.begin());
    const int drawn = Round(sums.back() * unit);
    // Weights 1, 3, 6 have the sums 1, 4, 10. A unit of 0.3 draws 3, and the first sum to reach it
    // is 4, so the result is 1. The search leaves out the last sum and falls back to it, which
    // keeps the result a valid index.
    const auto chosen = std::find_if(sums.begin(), sums.end() - 1, [drawn](int sum) { return sum >= drawn; });
    return chosen - sums.begin();
}

Node& GetComponentByName(const Component& src, std::string_view name) {
    return FollowNames(src.GetNode(), name, true);
}

Node& GetComponentByName(const Node& src, std::string_view name) {
    return FollowNames(src, name, false);
}

RoutineHandle Delay(Component& component, float duration, std::function<void()> action) {
    return component.StartRoutine(delayed(duration, std::move(action)));
}

void LookAt2d(Node& node, const Node& target) {
    node.SetRotation(Facing(target.Position() - node.Position()));
}

void LookAt2d(Node& node, Vector2 point) {
    node.SetRotation(Facing(point - Vector2(node.LocalPosition())));
}

void DestroyAllChildren(Node& node, bool immediate) {
    for (Node* child : node.Children()) immediate ? child->DestroyNow() : child->Destroy();
}

Color ToColor(std::string_view text) {
    return Color::Parse(fmt::format("{}{}", text.starts_with('#') ? "" : "#", text)).value_or(Colors::White);
}

void Highlight(render::MeshRenderer& renderer, std::optional<Color> color) {
    // No colour means white, which takes back an earlier highlight.
    renderer.Tint = color.value_or(Colors::White);
}

std::string TrimExcess(std::string_view text, size_t max) {
    // The dots come on top of max: "abcdef" with 4 becomes "abcd...", 7 units long.
    return Utf16Length(text) <= max ? std::string(text) : Utf16Prefix(text, max) + "...";
}

Handle<audio::AudioSource> SetAudioSource(const Handle<audio::AudioSource>& source, float maxDistance, bool is3d) {
    // An empty handle passes through as empty. Otherwise the source itself is changed and
    // returned.
    if (!source) return nullptr;
    source->SpatialBlend = is3d ? 1 : 0;
    source->MinDistance = 0;
    source->MaxDistance = maxDistance;
    return source;
}

}  // namespace tarnwick::MyExtensions
