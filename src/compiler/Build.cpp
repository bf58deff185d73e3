/*
 * Plans jobs, runs them in parallel and writes what they made as bundles and files. A job reads
 * its sources through Job, which records the hash of each file and the result of each listing; the
 * record goes into the cache with the job's results, and a later build reuses it while those
 * inputs are unchanged. Failures are gathered from the jobs after the workers have ended, so the
 * output is touched only when none failed.
 */
#include "compiler/Build.h"

#include <atomic>
#include <set>
#include <thread>

#include <fmt/ranges.h>

#include "engine/base/Paths.h"

namespace tarnwick::compiler {
namespace fs = std::filesystem;
namespace {

// Created at the first call, so that steps can register while other files' static variables are
// still being set up, in whatever order that happens.
std::vector<Build::Step>& Steps() {
    static std::vector<Build::Step> steps;
    return steps;
}

size_t Hash(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

// The set lists a path once even if both the overlay and its base have it, and keeps a fixed
// order, which IsCurrent relies on when it compares listings. An empty root or a missing folder
// adds nothing.
void ListInto(std::set<std::string>& paths, const fs::path& root, std::string_view folder, std::string_view ending) {
    if (root.empty() || !fs::is_directory(root / folder)) return;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        std::string path = entry.path().lexically_relative(root).generic_string();
        if (entry.is_regular_file() && path.ends_with(ending)) paths.insert(std::move(path));
    }
}

}  // namespace

std::string Stem(std::string_view path) {
    return fs::path(path).stem().string();
}

std::vector<std::string> Sources::List(std::string_view folder, std::string_view ending, bool includeBase) const {
    std::set<std::string> paths;
    ListInto(paths, Root, folder, ending);
    if (includeBase) ListInto(paths, Base, folder, ending);
    return {paths.begin(), paths.end()};
}

std::string Sources::Read(std::string_view path) const {
    // A file under Root hides the one of the same path under Base. Without a base, a missing file
    // is still looked for under Root.
    return ReadFile((Base.empty() || fs::exists(Root / path) ? Root : Base) / path);
}

std::string Job::Read(std::string_view path) {
    std::string text = _sources.Read(path);
    Record.FileHashes[std::string(path)] = Hash(text);
    return text;
}

// Recording the whole listing lets a new or deleted file make the job stale, which the hashes of
// the files read would not show.
std::vector<std::string> Job::List(std::string_view folder, std::string_view ending) {
    return Record.Listings[{std::string(folder), std::string(ending)}] = _sources.List(folder, ending, true);
}

// The result lets a static variable's initializer make the call.
bool Build::Register(Step step) {
    Steps().push_back(step);
    return true;
}

void Build::AddJob(std::string name, std::function<void(Job&)> run) {
    // The name also picks the cache entry, so two jobs of one name would overwrite each other's.
    if (std::ranges::count(_jobs, name, &PlannedJob::Name)) throw Error("Two jobs are named \"{}\"", name);
    _jobs.push_back({std::move(name), std::move(run)});
}

int Build::Run() {
    for (const Step step : Steps()) step(*this);
    {
        std::atomic<size_t> next = 0;
        // The number of processors may be reported as 0, hence the minimum of one worker. Leaving
        // this block joins the workers, so the code after it can read the jobs without a lock.
        std::vector<std::jthread> workers(std::max(1u, std::thread::hardware_concurrency()));
        for (std::jthread& worker : workers) {
            worker = std::jthread([&] {
                // The atomic counter gives an index to one worker only, so a job's fields need no
                // lock either.
                for (size_t i; (i = next++) < _jobs.size();) Execute(_jobs[i]);
            });
        }
    }

    // A mistake in a shared file fails several jobs in the same words.
    std::set<std::string> failures;
    for (const PlannedJob& job : _jobs) {
        if (!job.Failure.empty()) failures.insert(job.Failure);
    }
    if (!failures.empty()) throw Error("{}", fmt::join(failures, "\n"));
    WriteOutput();
    return static_cast<int>(std::ranges::count(_jobs, true, &PlannedJob::HasRun));
}

void Build::Execute(PlannedJob& planned) const {
    const bool isOverlay = !_options.From.Base.empty();
    // A job of the same name reads other sources in an overlay, so the suffix keeps the two kinds
    // of build from replacing each other's entries.
    const fs::path cached = _options.Cache / fmt::format("{:016x}{}", Hash(planned.Name), isOverlay ? "-overlay" : "");
    try {
        if (!_options.Cache.empty() && fs::exists(cached)) {
            const std::string bytes = ReadFile(cached);
            assets::Archive{bytes}(planned.Record);
            if (IsCurrent(planned.Record)) return;
        }
    } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): a damaged entry or a lost source: it runs
    }

    planned.HasRun = true;
    try {
        Job job(_options.From);
        planned.Run(job);
        planned.Record = std::move(job.Record);
        // Reached only when the job succeeded, so a failed one runs again next time.
        if (!_options.Cache.empty()) WriteFileAtomically(cached, assets::Archive::Encode(planned.Record));
    } catch (const Error& error) {
        // An Error keeps its words, so that Run can merge equal ones; other exceptions get the
        // job's name, as they may not tell where they arose.
        planned.Failure = error.what();
    } catch (const std::exception& error) {
        planned.Failure = fmt::format("{}: {}", planned.Name, error.what());
    }
}

bool Build::IsCurrent(const JobRecord& record) const {
    const Sources& sources = _options.From;
    return std::ranges::all_of(record.FileHashes,
                               [&](const auto& file) { return Hash(sources.Read(file.first)) == file.second; }) &&
           std::ranges::all_of(record.Listings, [&](const auto& listing) {
               return sources.List(listing.first.first, listing.first.second, true) == listing.second;
           });
}

void Build::WriteOutput() {
    const bool isOverlay = !_options.From.Base.empty();
    std::map<std::string, assets::BundleEntries, std::less<>> bundles = {{std::string(kCoreBundle), {}}};
    std::map<std::string, std::string> files;
    for (PlannedJob& job : _jobs) {
        for (JobRecord::Object& object : job.Record.Objects) {
            // An overlay puts its objects into the core bundle whatever bundle they name, so there
            // a kind and name must be unique across them all.
            auto& entries = bundles[isOverlay ? std::string(kCoreBundle) : object.Bundle];
            if (!entries.try_emplace({object.Kind, object.Name}, std::move(object.Bytes)).second) {
                throw Error("{}: the bundle \"{}\" has a {} named \"{}\" already", job.Name, object.Bundle, object.Kind,
                            object.Name);
            }
        }
        files.merge(job.Record.Files);
    }

    // Clients keep downloaded bundles under this number, so it follows their bytes.
    constexpr size_t kVersionRange = 1'000'000'000;
    size_t version = 0;
    for (const auto& [name, entries] : bundles) {
        const bool isCore = name == kCoreBundle;
        const std::string& bytes = files[isCore ? "core.bundle" : "Data/" + name] = assets::Bundle::Pack(entries);
        // The order of the bundles matters to this sum, and the map keeps it sorted by name.
        // Overflow merely wraps around.
        if (!isCore) version = version * 31 + Hash(bytes);
    }
    // The number runs from 1 to 1,000,000,000; with no bundle besides the core one, version stays
    // 0 and the file says 1.
    files["bundle_version"] = std::to_string(version % kVersionRange + 1);

    for (const std::string& present : Sources{_options.Output}.List("", "", false)) {
        if (!files.contains(present)) fs::remove(_options.Output / present);
    }
    for (const auto& [name, bytes] : files) {
        const fs::path path = _options.Output / name;
        // Files with the same bytes are left alone, so their modification times change only with
        // their contents.
        if (!fs::exists(path) || ReadFile(path) != bytes) WriteFileAtomically(path, bytes);
    }
}

}  // namespace tarnwick::compiler
