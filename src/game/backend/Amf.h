/// AMF3, the format of the game-data files.
///
/// The decoder takes untrusted bytes: it throws Error at the first problem, and its stack and memory stay in
/// proportion to the input. Vectors, dictionaries and externalizable objects are not supported.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "game/backend/Map.h"

namespace tarnwick {

struct AmfSerializer {
    /// Reads one value and leaves the rest unread. No data at all is none.
    static DataValue Deserialize(std::istream& stream);
    static DataValue Deserialize(std::span<const std::uint8_t> bytes);
    static DataValue Deserialize(std::span<const std::uint8_t> bytes, std::size_t index, std::size_t count);
    static DataValue Deserialize(const std::filesystem::path& path);
    /// Throws unless the value is a table.
    static Map DeserializeMap(std::span<const std::uint8_t> bytes);

    /// A table is written as an array with named entries, so an empty one reads back as an empty list.
    static void Serialize(const DataValue& value, std::ostream& stream);
    static void Serialize(const DataValue& value, Bytes& bytes);
    static void Serialize(const DataValue& value, const std::filesystem::path& path);
};

}  // namespace tarnwick
