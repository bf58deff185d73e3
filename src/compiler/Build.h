#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Archive.h"
#include "engine/base/Error.h"

/// The content compiler's frame: text sources in, bundles and files out.
///
/// A step (TARNWICK_STEP) looks at what sources there are and adds jobs. Jobs run in parallel, each on one thread,
/// and share nothing. A job runs again only when something that it read, or the compiler itself, has changed.
namespace tarnwick::compiler {

/// The bundle that ships with the client. Every other one is served under /Data/.
inline constexpr std::string_view kCoreBundle = "core";

/// An authoring mistake, as "maps/harbour.map:12: what is wrong".
template <class... Args>
Error SourceError(std::string_view file, int line, fmt::format_string<Args...> format, Args&&... args) {
    return Error("{}:{}: {}", file, line, fmt::format(format, std::forward<Args>(args)...));
}

/// A source folder. Paths are relative to it and use "/".
struct Sources {
    std::filesystem::path Root;
    /// Set when Root is an overlay (the tests' content): where the files that it lacks are read from.
    std::filesystem::path Base;

    /// Every file below a folder with that ending, sorted.
    std::vector<std::string> List(std::string_view folder, std::string_view ending, bool includeBase) const;
    std::string Read(std::string_view path) const;
};

/// What a job read and made.
struct JobRecord {
    struct Object {
        std::string Bundle, Kind, Name, Bytes;
        void Serialize(assets::Archive& archive) { archive(Bundle, Kind, Name, Bytes); }
    };
    std::map<std::string, size_t> FileHashes;
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> Listings;
    std::vector<Object> Objects;
    std::map<std::string, std::string> Files;

    void Serialize(assets::Archive& archive) { archive(FileHashes, Listings, Objects, Files); }
};

/// A job's only way to the sources and the output. It throws for an authoring mistake.
class Job {
public:
    explicit Job(Sources sources) : _sources(std::move(sources)) {}

    std::string Read(std::string_view path);
    /// In an overlay this includes the base's files.
    std::vector<std::string> List(std::string_view folder, std::string_view ending);

    /// Names are unique within one kind in one bundle.
    template <assets::AssetType T>
    void Emit(std::string_view name, T asset, std::string_view bundle = kCoreBundle) {
        Record.Objects.push_back(
            {std::string(bundle), std::string(T::Kind), std::string(name), assets::Archive::Encode(asset)});
    }
    /// A file of its own, relative to the output folder.
    void Write(std::string_view path, std::string bytes) { Record.Files[std::string(path)] = std::move(bytes); }

    JobRecord Record;

private:
    Sources _sources;
};

class Build {
public:
    struct Options {
        Sources From;
        std::filesystem::path Output;
        /// Empty for none. It must be a different folder for each version of the compiler.
        std::filesystem::path Cache;
    };

    explicit Build(Options options) : _options(std::move(options)) {}

    /// The sources to compile. In an overlay, only its own: a step that finds none adds no job.
    std::vector<std::string> List(std::string_view folder, std::string_view ending) const {
        return _options.From.List(folder, ending, false);
    }
    /// `name` is unique; usually the source's path. The function depends on nothing but that name and what it
    /// reads through the job.
    void AddJob(std::string name, std::function<void(Job&)> run);

    /// Runs every step and job and writes what has changed. Throws one Error with every job's mistake.
    /// An overlay's objects all go into its core bundle. Returns the number of jobs that had to run.
    int Run();

    using Step = void (*)(Build&);
    static bool Register(Step step);

private:
    struct PlannedJob {
        std::string Name;
        std::function<void(Job&)> Run;
        JobRecord Record;
        std::string Failure;
        bool HasRun = false;
    };

    void Execute(PlannedJob& planned) const;
    bool IsCurrent(const JobRecord& record) const;
    void WriteOutput();

    Options _options;
    std::vector<PlannedJob> _jobs;
};

/// In a .cpp file: `TARNWICK_STEP(AddSoundJobs);` for a `void AddSoundJobs(Build& build)`.
#define TARNWICK_STEP(Function) \
    [[maybe_unused]] static const bool kIsRegistered##Function = ::tarnwick::compiler::Build::Register(Function)

/// "maps/harbour.map" gives "harbour".
std::string Stem(std::string_view path);

}  // namespace tarnwick::compiler
