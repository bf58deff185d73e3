/*
 * Runs a script one statement at a time and calls itself for included parts and macro bodies. All
 * of them share one macro table, so a part's definitions serve the statements after its include.
 */
#include "compiler/ScriptFile.h"

namespace tarnwick::compiler {

void ScriptFile::Include(const std::string& path) {
    // The path is noted before the part runs, so parts that include each other stop here.
    if (_included.insert(path).second) Run(ParseScript(_job.Read(path), path), {});
}

void ScriptFile::Run(const std::vector<Statement>& statements, const Variables& variables) {
    for (const Statement& statement : statements) {
        if (statement.Words.front() == "define") {
            _macros.Define(statement);
            continue;
        }
        Arguments line(statement, variables);
        if (line.Command() == "include") {
            Include(fmt::format("{}/parts/{}.part", _folder, line.Word()));
        } else if (!_command(line, statement, variables)) {
            _macros.Call(line, [this](const auto& body, const Variables& set) { Run(body, set); });
        }
        line.RequireAllUsed();
    }
}

}  // namespace tarnwick::compiler
