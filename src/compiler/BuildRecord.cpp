#include <nlohmann/json.hpp>

#include "compiler/Build.h"
#include "game/core/BuildInfo.h"

namespace tarnwick::compiler {
namespace {

void AddBuildRecordJob(Build& build) {
    if (build.List("data", "rules.json").empty()) return;
    build.AddJob("the build record", [](Job& job) {
        // The host reads the same file, so a client and a host from one build agree on the version.
        const auto rules = nlohmann::json::parse(job.Read("data/rules.json"));
        const auto now = std::chrono::time_point_cast<BuildInfo::Ticks>(std::chrono::system_clock::now());
        BuildInfo record;
        record.Version = record.BundleVersion = record.AndroidBundleVersion = rules.at("client_version");
        record.BuildTime = (now - BuildInfo::kFileTimeEpoch).count();
        job.Emit(BuildInfo::AssetName, record);
    });
}

}  // namespace

TARNWICK_STEP(AddBuildRecordJob);

}  // namespace tarnwick::compiler
