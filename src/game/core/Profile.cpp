#include "game/core/Profile.h"

#include <sys/file.h>

#include <random>

#include "engine/base/Error.h"
#include "engine/base/Paths.h"
#include "engine/base/Text.h"
#include "game/core/LaunchOptions.h"

namespace tarnwick {
namespace fs = std::filesystem;

Profile::Profile(World& world) {
    const LaunchOptions& options = world.Get<LaunchOptions>();
    if (options.DataFolder.empty()) throw Error("No data folder is set");
    _folder = options.DataFolder / "profiles" / options.Profile;
    fs::create_directories(_folder);

    _lock.reset(std::fopen((_folder / "lock").c_str(), "we"));
    if (!_lock) throw Error("The folder {} cannot be written to", _folder.string());
    if (flock(fileno(_lock.get()), LOCK_EX | LOCK_NB) != 0) {
        throw Error("The profile \"{}\" is in use. A second player starts with: ./play --profile second",
                    options.Profile);
    }

    const fs::path file = _folder / "device";
    // The id travels in JSON, so a damaged file's stray bytes become replacement characters: the id stays the same
    // from one start to the next, and every id that is text already is kept as it is.
    if (fs::exists(file)) _deviceId = EncodeUtf8(DecodeUtf8(Trim(ReadFile(file))));
    if (_deviceId.empty()) {
        std::random_device entropy("/dev/urandom");
        _deviceId = fmt::format("{:08x}{:08x}{:08x}{:08x}", entropy(), entropy(), entropy(), entropy());
        WriteFileAtomically(file, _deviceId, fs::perms::owner_read | fs::perms::owner_write);
    }
}

}  // namespace tarnwick
