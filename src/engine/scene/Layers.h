#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tarnwick {

/// A named group of nodes, for cameras and physics queries. A name becomes a layer on first use, 32 at most.
class Layer {
public:
    /// "Default".
    Layer() = default;
    explicit Layer(std::string_view name);

    int Index() const { return _index; }
    const std::string& Name() const;
    bool operator==(const Layer&) const = default;

private:
    int _index = 0;
};

struct LayerMask {
    std::uint32_t Bits = ~0u;

    static LayerMask All() { return {}; }
    static LayerMask None() { return {0}; }
    static LayerMask Of(Layer layer) { return {1u << layer.Index()}; }
    static LayerMask Of(std::initializer_list<std::string_view> names);
    /// "all", "none", "map, Default" or "all except Player, UI".
    static LayerMask Parse(std::string_view text);

    bool Contains(Layer layer) const { return Bits >> layer.Index() & 1; }
    LayerMask operator|(LayerMask other) const { return {Bits | other.Bits}; }
    LayerMask operator&(LayerMask other) const { return {Bits & other.Bits}; }
    LayerMask operator~() const { return {~Bits}; }
    bool operator==(const LayerMask&) const = default;
};

}  // namespace tarnwick
