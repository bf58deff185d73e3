#pragma once

#include <functional>
#include <set>

#include "compiler/Build.h"
#include "compiler/Macros.h"

namespace tarnwick::compiler {

/// A script of picture or sound commands and the parts it includes, each read once. `define` makes a macro,
/// `include NAME` reads FOLDER/parts/NAME.part, and a macro's call runs its body; every other command goes to the
/// reader's own.
class ScriptFile {
public:
    /// Returns false for a command that it does not know, which then is a macro's call.
    using Command = std::function<bool(Arguments& line, const Statement& statement, const Variables& variables)>;

    ScriptFile(Job& job, std::string folder, Command command)
        : _job(job), _folder(std::move(folder)), _command(std::move(command)) {}

    void Include(const std::string& path);
    Macros& GetMacros() { return _macros; }

private:
    void Run(const std::vector<Statement>& statements, const Variables& variables);

    Job& _job;
    std::string _folder;
    Command _command;
    std::set<std::string> _included;
    Macros _macros;
};

}  // namespace tarnwick::compiler
