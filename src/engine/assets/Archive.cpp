/*
 * Moves values between memory and a bundle's bytes, with one set of functions for both directions.
 * Everything passes through Bytes, which appends when writing and consumes the front of the input
 * when reading.
 */
#include "engine/assets/Archive.h"

#include <bit>
#include <cstring>

#include "engine/base/Error.h"

namespace tarnwick::assets {

static_assert(std::endian::native == std::endian::little, "Bundles hold raw little-endian numbers");

void Archive::Require(bool holds, std::string_view what) const {
    if (!holds) throw Error("{} is invalid", what);
}

Ref<Bundle> Archive::KeepSource() {
    // Set even when there is no bundle to return.
    _isSourceKept = true;
    return _source ? _source->shared_from_this() : nullptr;
}

void Archive::Bytes(void* data, size_t size) {
    if (size == 0) return;
    if (!_isReading) {
        _output.append(static_cast<const char*>(data), size);
        return;
    }
    if (size > _input.size()) throw Error("the data is cut short");
    std::memcpy(data, _input.data(), size);
    _input.remove_prefix(size);
}

size_t Archive::Count(size_t count, size_t elementSize) {
    auto stored = static_cast<std::uint32_t>(count);
    Bytes(&stored, sizeof stored);
    // Checked before the caller allocates: with 10 bytes left and elements of 4, a count above 2
    // is refused. Dividing avoids the overflow that a product could have.
    if (_isReading && stored > _input.size() / elementSize) throw Error("the data is cut short");
    return stored;
}

void Archive::Value(bool& value) {
    std::uint8_t stored = value;
    Bytes(&stored, sizeof stored);
    value = stored != 0;
}

void Archive::Value(std::string& text) {
    text.resize(Count(text.size(), 1));
    Bytes(text.data(), text.size());
}

Archive::Nesting::Nesting(Archive& archive) : Owner(archive) {
    constexpr int kDeepest = 64;
    // Throwing before the increment keeps the depth balanced, as the destructor will not run.
    if (Owner._depth == kDeepest) throw Error("the data is nested too deeply");
    ++Owner._depth;
}

}  // namespace tarnwick::assets
