/*
 * Turns layer names into small indices, and lists of names into bit masks, through one table that
 * grows on first use. An index is the name's place in that table, so names are added at the end
 * and never removed.
 */
#include "engine/scene/Layers.h"

#include <algorithm>
#include <deque>

#include "engine/base/Error.h"
#include "engine/base/Text.h"

namespace tarnwick {
namespace {

// A deque keeps references to its strings valid as it grows at the end; Name() hands such
// references out.
std::deque<std::string>& LayerNames() {
    static std::deque<std::string> names = {"Default"};
    return names;
}

}  // namespace

Layer::Layer(std::string_view name) {
    constexpr int kMostLayers = 32;
    auto& names = LayerNames();
    _index = static_cast<int>(std::ranges::find(names, name) - names.begin());
    // With 32 names taken, an unknown one gets index 32, for which the mask has no bit.
    if (_index == kMostLayers) throw Error("There is no room for the layer \"{}\"", name);
    if (_index == std::ssize(names)) names.emplace_back(name);
}

const std::string& Layer::Name() const {
    return LayerNames()[_index];
}

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
    LayerMask mask = None();
    for (const std::string_view name : names) mask = mask | Of(Layer(name));
    return mask;
}

LayerMask LayerMask::Parse(std::string_view text) {
    constexpr std::string_view kAllExcept = "all except ";
    if (text == "all") return All();
    if (text == "none") return None();
    // "all except Default" parses "Default" to 0x1 and inverts it to 0xFFFFFFFE, which also takes
    // in layers named later.
    if (text.starts_with(kAllExcept)) return ~Parse(text.substr(kAllExcept.size()));
    LayerMask mask = None();
    for (const std::string_view name : Split(text, ',')) mask = mask | Of(Layer(Trim(name)));
    return mask;
}

}  // namespace tarnwick
