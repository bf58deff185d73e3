#pragma once

/// The figures of a benchmark, for the one table that scripts/bench prints. Each is a JSON line appended to the
/// file that the variable TARNWICK_FIGURES names; without it they are only printed.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace tarnwick::bench {

/// What a figure should reach, if anything.
struct Target {
    enum class Kinds { AtLeast, AtMost, Below };
    Kinds Kind;
    double Value;

    static Target AtLeast(double value) { return {Kinds::AtLeast, value}; }
    static Target AtMost(double value) { return {Kinds::AtMost, value}; }
    static Target Below(double value) { return {Kinds::Below, value}; }

    bool IsMetBy(double figure) const {
        switch (Kind) {
            case Kinds::AtLeast: return figure >= Value;
            case Kinds::AtMost: return figure <= Value;
            case Kinds::Below: return figure < Value;
        }
        return false;
    }
    std::string Text() const {
        static constexpr const char* kSigns[] = {">=", "<=", "<"};
        return fmt::format("{} {:g}", kSigns[static_cast<int>(Kind)], Value);
    }
};

/// `name` is unique across all benchmarks; `unit` follows the figure in the table ("ms", "frames/s", "MiB").
inline void Report(const std::string& name, double figure, const std::string& unit,
                   std::optional<Target> target = std::nullopt) {
    nlohmann::json line{{"name", name}, {"figure", figure}, {"unit", unit}};
    if (target) {
        line["target"] = target->Text();
        line["met"] = target->IsMetBy(figure);
    }
    fmt::print("{:<44}{:>12.2f} {:<10}{}\n", name, figure, unit,
               target ? fmt::format("target {}: {}", target->Text(), target->IsMetBy(figure) ? "met" : "MISSED") : "");
    std::fflush(stdout);
    if (const char* path = std::getenv("TARNWICK_FIGURES"); path && *path) {
        std::ofstream(path, std::ios::app) << line.dump() << '\n';
    }
}

}  // namespace tarnwick::bench
