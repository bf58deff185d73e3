#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tarnwick {

/// Each target defines this. An exception that leaves it is a finding.
void Fuzz(std::string_view input);

inline void Check(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "Broken: %s\n", promise);
    std::abort();
}

}  // namespace tarnwick

// A target is one source file, so this is defined once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t count) {
    tarnwick::Fuzz({reinterpret_cast<const char*>(bytes), count});
    return 0;
}
