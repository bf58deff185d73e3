#pragma once

/// What the benchmarks that run the whole game share: a host with texts, and a player's start against it.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/assets/Bundle.h"
#include "engine/base/Paths.h"
#include "game/backend/Amf.h"
#include "game/core/LaunchOptions.h"
#include "support/HostProcess.h"

namespace tarnwick::bench {

/// Until the texts are part of the compiled content, the host is given a few.
inline void EnsureTexts(const HostFolder& folder) {
    if (std::filesystem::exists(Paths::CompiledContent() / "localization.amf")) {
        std::filesystem::copy_file(Paths::CompiledContent() / "localization.amf",
                                   folder.Content() / "localization.amf");
        return;
    }
    Map row{{"key", "loading"}};
    for (const char* language : {"en", "ru", "de", "fr", "ja", "zh-Hans-CN", "es", "it", "ko"}) {
        row.Add(language, "Loading...");
    }
    AmfSerializer::Serialize(DataValue(Map{{"0", std::move(row)}}), folder.Content() / "localization.amf");
}

/// A player against the host at `server` ("127.0.0.1:PORT"), keeping its data in `data`.
inline LaunchOptions PlayerOptions(const std::string& server, const std::filesystem::path& data) {
    LaunchOptions options;
    options.Server = server;
    options.DataFolder = data;
    return options;
}

/// The game on the compiled content, set up but not launched yet.
inline std::unique_ptr<Application> OpenGame(const Application::Options& setUp) {
    return std::make_unique<Application>(setUp, assets::Bundle::Open(Paths::CompiledContent() / "core.bundle"));
}

}  // namespace tarnwick::bench
