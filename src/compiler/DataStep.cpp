#include "compiler/Build.h"
#include "compiler/data/GameDataCompiler.h"

namespace tarnwick::compiler {
namespace {

/// The data files name each other's contents, so they are one job.
void AddDataJob(Build& build) {
    if (build.List("data", ".json").empty()) return;
    build.AddJob("data", [](Job& job) {
        for (auto& [path, bytes] : CompileGameData([&](const std::string& source) { return job.Read(source); })) {
            job.Write(path, std::move(bytes));
        }
    });
}

TARNWICK_STEP(AddDataJob);

}  // namespace
}  // namespace tarnwick::compiler
