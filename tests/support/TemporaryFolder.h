/*
 * Ties a uniquely named folder in the system's temporary directory to one object's lifetime.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Error.h"

namespace tarnwick {

/// A new empty folder, removed with all that it holds.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "tarnwick-XXXXXX";
        // mkdtemp fills in the X characters in place, so pattern then holds the real name.
        if (!mkdtemp(pattern.data())) throw Error("Cannot create {}", pattern);
        _path = pattern;
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        // With an error code passed, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace tarnwick
