/*
 * Compiles the sources into the output folder and verifies the result, or ends at once when the
 * fingerprint stored there still matches. A run that has work to do takes a cache folder named by
 * a hash of the compiler's files, so a changed compiler does not reuse what an older one made. The
 * fingerprint is taken before the build and stored after the verification, so a source edited in
 * between makes the next run build again.
 */
#include <CLI/CLI.hpp>

#include "compiler/Build.h"
#include "compiler/Verify.h"
#include "engine/base/Paths.h"

namespace {

using namespace tarnwick;
namespace fs = std::filesystem;

/// The cache's folder for this version of the compiler. All but the latest few versions are removed.
fs::path OpenCache(const fs::path& cache, const std::vector<fs::path>& compilerFiles) {
    constexpr size_t kVersionsKept = 12;
    std::string compiler;
    for (const fs::path& file : compilerFiles) compiler += ReadFile(file);
    const fs::path folder = cache / fmt::format("{:016x}", std::hash<std::string>{}(compiler));
    fs::create_directories(folder);
    // An existing folder keeps its old time when it is opened, so this marks it as the latest in
    // use and keeps it from being removed below.
    fs::last_write_time(folder, fs::file_time_type::clock::now());

    // Another build may be tidying the same cache.
    std::error_code ignored;
    // Sorted by time, oldest first; a multimap, since two folders may share a time. With 12 older
    // versions and a new one there are 13, and the oldest goes.
    std::multimap<fs::file_time_type, fs::path> versions;
    for (const auto& entry : fs::directory_iterator(cache)) versions.emplace(entry.last_write_time(ignored), entry);
    for (; versions.size() > kVersionsKept; versions.erase(versions.begin())) {
        fs::remove_all(versions.begin()->second, ignored);
    }
    return folder;
}

/// Changes when a source or this program does.
std::string Fingerprint(const compiler::Sources& sources) {
    // Times stand in for contents here, which spares reading the files. The names are part of the
    // text, so adding, renaming or deleting a source changes it too.
    std::string text = fmt::format("{}\n", fs::last_write_time("/proc/self/exe").time_since_epoch().count());
    for (const fs::path& root : {sources.Root, sources.Base}) {
        for (const std::string& file : compiler::Sources{root}.List("", "", false)) {
            text += fmt::format("{} {}\n", file, fs::last_write_time(root / file).time_since_epoch().count());
        }
    }
    return text;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): the work runs inside a try; the setup cannot fail
int main(int argc, char** argv) {
    compiler::Build::Options options;
    fs::path baseOutput, cache;
    std::vector<fs::path> compilerFiles{"/proc/self/exe"};
    CLI::App command("Compiles Tarnwick's text sources into bundles, and checks every scene and template.");
    command.add_option("source", options.From.Root, "The sources")->required()->check(CLI::ExistingDirectory);
    command.add_option("output", options.Output, "Where the result goes; other files there are removed")->required();
    auto* base = command.add_option("--base", options.From.Base, "The sources that these are an overlay on");
    base->needs(command.add_option("--base-output", baseOutput, "Where those were compiled to"));
    command.add_option("--cache", cache, "Where finished jobs are kept")->envname("TARNWICK_CONTENT_CACHE");
    command.add_option("--compiler", compilerFiles, "A file whose change makes the cache stale")
        ->allow_extra_args(false);
    CLI11_PARSE(command, argc, argv);

    try {
        // The build deletes what it did not make, so a folder that holds files but none of these
        // marks is refused. A missing or empty folder passes.
        if (fs::exists(options.Output) && !fs::is_empty(options.Output) &&
            !fs::exists(options.Output / "core.bundle") && !fs::exists(options.Output / "bundle_version") &&
            !fs::exists(options.Output / "Data")) {
            throw Error("{} holds something other than compiled content", options.Output.string());
        }
        const fs::path stamp = options.Output / ".sources";
        const std::string fingerprint = Fingerprint(options.From);
        if (fs::exists(stamp) && ReadFile(stamp) == fingerprint) return 0;

        options.Cache = OpenCache(cache.empty() ? Paths::Programs() / "../content-cache" : cache, compilerFiles);
        compiler::Build(options).Run();
        compiler::VerifyContent(options.Output,
                                baseOutput.empty() ? nullptr : assets::Bundle::Open(baseOutput / "core.bundle"));
        // The build has removed an older stamp along with other foreign files, so content that
        // fails the verification is left without one.
        WriteFileAtomically(stamp, fingerprint);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
