/*
 * Keeps a script's macros by name and runs a call by binding its arguments to a fresh set of
 * variables, then handing the stored body to the caller's `run`. A definition has to come before
 * the first call.
 */
#include "compiler/Macros.h"

#include <fmt/format.h>

#include "engine/base/ScopeGuard.h"

namespace tarnwick::compiler {

void Macros::Define(const Statement& statement) {
    Arguments line(statement, {});
    const std::string name = line.Word();
    Macro macro{.Defaults = line.Options(), .Body = statement.Block};
    while (line.HasWord()) macro.Parameters.push_back(line.Word());
    if (!_macros.emplace(name, std::move(macro)).second) line.Fail(fmt::format("\"{}\" is defined twice", name));
}

void Macros::Call(Arguments& line, const Run& run) {
    const auto found = _macros.find(line.Command());
    if (found == _macros.end()) line.Fail(fmt::format("\"{}\" is not a command", line.Command()));
    Macro& macro = found->second;
    if (macro.IsRunning) line.Fail(fmt::format("\"{}\" uses itself", line.Command()));
    Variables variables;
    for (const std::string& name : macro.Parameters) variables[name] = line.Word();
    for (const auto& [name, otherwise] : macro.Defaults) variables[name] = line.Option(name, otherwise);
    // Held while the body runs, so a macro that reaches itself, even through another one, fails at
    // the check above instead of recursing without end.
    const auto running = HoldFlag(macro.IsRunning);
    run(macro.Body, variables);
}

}  // namespace tarnwick::compiler
