#pragma once

#include <chrono>
#include <cstdint>

#include "engine/assets/Archive.h"

namespace tarnwick {

/// The build record, written by the content compiler into the built-in bundle.
struct BuildInfo : assets::Asset {
    static constexpr std::string_view Kind = "record";
    static constexpr std::string_view AssetName = "BuildInfo";
    /// A file time counts these since the start of 1601, in UTC.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    static constexpr std::chrono::sys_days kFileTimeEpoch = std::chrono::year{1601} / 1 / 1;

    int Version = 0;
    std::int64_t BuildTime = 0;
    int BundleVersion = 0;
    /// What the backend's "mobile/version" is compared with.
    int AndroidBundleVersion = 0;

    std::chrono::year_month_day BuildDate() const {
        return std::chrono::floor<std::chrono::days>(kFileTimeEpoch + Ticks(BuildTime));
    }
    void Serialize(assets::Archive& archive) { archive(Version, BuildTime, BundleVersion, AndroidBundleVersion); }
};

}  // namespace tarnwick
