#pragma once

#include <stdexcept>
#include <string>

#include <fmt/format.h>

namespace tarnwick {

/// A failure whose text is written for a person to read.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text) : std::runtime_error(text) {}

    template <class First, class... Rest>
    Error(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest)
        : Error(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...)) {}
};

}  // namespace tarnwick
