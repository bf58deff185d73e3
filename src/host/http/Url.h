#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::host {

/// A request's target, split and percent-decoded. The decoded texts are arbitrary bytes.
class Url {
public:
    /// None for a broken percent escape.
    static std::optional<Url> Parse(std::string_view target);

    const std::string& Path() const { return _path; }
    /// The first value of that name; empty when there is none.
    std::string_view Value(std::string_view name) const;
    /// Every name and value, in the order of the target.
    const std::vector<std::pair<std::string, std::string>>& Query() const { return _query; }

private:
    std::string _path;
    std::vector<std::pair<std::string, std::string>> _query;
};

}  // namespace tarnwick::host
