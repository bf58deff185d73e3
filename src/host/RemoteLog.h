#pragma once

#include <filesystem>
#include <string_view>

#include "game/backend/Utils.h"

namespace tarnwick::host {

/// What clients report, one JSON line per record. A full file replaces the one before it ("<file>.1").
class RemoteLog {
public:
    static constexpr std::uintmax_t kMostBytesPerFile = 2 << 20;

    explicit RemoteLog(std::filesystem::path file) : _path(std::move(file)) {}

    /// Throws an Error for anything but a JSON object. The record's token is not written.
    void Append(std::string_view record, DateTime received);

private:
    std::filesystem::path _path;
};

}  // namespace tarnwick::host
