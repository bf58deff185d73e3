#pragma once

#include <functional>

#include "compiler/Script.h"

namespace tarnwick::compiler {

/// A script's own commands: `define NAME first second option=default { ... }`, used as `NAME 1 2 option=3`.
/// The body sees its parameters as `$first`, and no other variables.
class Macros {
public:
    using Run = std::function<void(const std::vector<Statement>& body, const Variables& variables)>;

    void Define(const Statement& statement);
    /// Takes the parameters from the line and hands the body to `run`. Fails for an unknown command.
    void Call(Arguments& line, const Run& run);

private:
    struct Macro {
        std::vector<std::string> Parameters;
        Variables Defaults;
        std::vector<Statement> Body;
        bool IsRunning = false;
    };
    std::map<std::string, Macro> _macros;
};

}  // namespace tarnwick::compiler
