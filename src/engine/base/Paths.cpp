/*
 * Finds the program's folders from its own executable and the user's data folder from the
 * environment, and reads or replaces whole files. File failures surface as an Error carrying the
 * path.
 */
#include "engine/base/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/Error.h"
#include "engine/base/ScopeGuard.h"

namespace fs = std::filesystem;

namespace tarnwick {

fs::path Paths::Programs() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path Paths::CompiledContent() {
    return Programs().parent_path() / "content";
}

fs::path Paths::Repository() {
    // Three steps up from <repository>/build/<preset>/bin.
    return Programs().parent_path().parent_path().parent_path();
}

fs::path Paths::UserData() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "tarnwick";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share/tarnwick";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Error("Cannot read {}: {}", path.string(), std::strerror(errno));
    // Opening a folder for reading succeeds on Linux, so the stream test above does not catch it.
    if (fs::is_directory(path)) throw Error("Cannot read {}: it is a folder", path.string());
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes, fs::perms permissions) {
    const auto failure = [&] { return Error("Cannot write {}: {}", path.string(), std::strerror(errno)); };
    std::error_code ignored;  // A folder that cannot be made shows up as a file that cannot be opened.
    fs::create_directories(path.parent_path(), ignored);

    const std::string temporary = fmt::format("{}.{}.tmp", path.string(), getpid());
    const int file =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(permissions));
    if (file < 0) throw failure();
    // Runs on success too; by then the rename has taken the temporary name away and unlink finds
    // nothing.
    const ScopeGuard cleanUp([&] {
        close(file);
        unlink(temporary.c_str());
    });
    // One write may take only part of the bytes, and a signal may interrupt it; both cases go
    // round again with the rest.
    while (!bytes.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) throw failure();
        if (written > 0) bytes.remove_prefix(static_cast<size_t>(written));
    }
    // The flush must precede the rename, or a crash could leave the final name on incomplete data.
    if (fsync(file) != 0 || rename(temporary.c_str(), path.c_str()) != 0) throw failure();
}

}  // namespace tarnwick
