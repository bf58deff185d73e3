#pragma once

#include <algorithm>
#include <string_view>

#include "engine/base/Error.h"

/// Lookups in which a second match means that the data is wrong. `what` names the thing in the error.
namespace tarnwick {

/// Null when nothing matches. Throws when several do.
template <class Range, class Predicate>
auto* SingleOrNull(Range& range, std::string_view what, Predicate matches) {
    const auto found = std::ranges::find_if(range, matches);
    if (found != range.end() && std::any_of(std::next(found), range.end(), matches)) {
        throw Error("There is more than one {}", what);
    }
    return found == range.end() ? nullptr : &*found;
}

/// Throws unless exactly one matches.
template <class Range, class Predicate>
auto& Single(Range& range, std::string_view what, Predicate matches) {
    auto* found = SingleOrNull(range, what, matches);
    if (!found) throw Error("There is no {}", what);
    return *found;
}

}  // namespace tarnwick
