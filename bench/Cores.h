#pragma once

/// Keeps a benchmark's parts to cores of their own, so that one part's load does not hide in another's figure.

#include <sched.h>

#include <string_view>
#include <vector>

#include <fmt/ranges.h>

#include "engine/base/Error.h"
#include "engine/base/Text.h"

namespace tarnwick::bench {

/// "2-5,7" as its cores.
inline std::vector<int> Cores(std::string_view text) {
    std::vector<int> cores;
    for (const std::string_view part : Split(text, ',')) {
        const auto dash = part.find('-');
        const auto first = ParseInt(part.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : ParseInt(part.substr(dash + 1));
        if (!first || !last || *first < 0 || *first > *last)
            throw Error("\"{}\" is not a list of cores such as 2-5,7", text);
        for (int core = *first; core <= *last; ++core) cores.push_back(core);
    }
    return cores;
}

/// Keeps the calling thread, and the threads and processes that it starts from now on, to these cores.
inline void KeepTo(const std::vector<int>& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int core : cores) CPU_SET(core, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0) throw Error("Cannot keep to the cores {}", fmt::join(cores, ","));
}

}  // namespace tarnwick::bench
