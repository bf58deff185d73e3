/*
 * Converts game data between AMF3 and DataValue. The overloads for bytes and files go through
 * string streams to the two stream functions, which hand the work to the reader and the writer.
 */
#include "game/backend/Amf.h"

#include <sstream>

#include "engine/base/Error.h"
#include "engine/base/Paths.h"
#include "game/backend/AmfCodec.h"

namespace tarnwick {

namespace {

DataValue Decode(std::string bytes) {
    std::istringstream stream(std::move(bytes));
    return AmfSerializer::Deserialize(stream);
}

std::string Encode(const DataValue& value) {
    std::ostringstream stream;
    AmfSerializer::Serialize(value, stream);
    return std::move(stream).str();
}

}  // namespace

DataValue AmfSerializer::Deserialize(std::istream& stream) {
    // Each call starts with a fresh context, so a value cannot refer back to anything in one read
    // before it.
    AmfReader::Context context;
    return AmfReader::Read(stream, context);
}

DataValue AmfSerializer::Deserialize(std::span<const std::uint8_t> bytes) {
    return Decode({bytes.begin(), bytes.end()});
}

DataValue AmfSerializer::Deserialize(std::span<const std::uint8_t> bytes, std::size_t index, std::size_t count) {
    // The index is tested first, so the subtraction cannot wrap, as index + count could. Of 10
    // bytes, index 8 with count 5 fails because 5 > 2.
    if (index > bytes.size() || count > bytes.size() - index) throw Error("The range lies outside the bytes");
    return Deserialize(bytes.subspan(index, count));
}

DataValue AmfSerializer::Deserialize(const std::filesystem::path& path) {
    return Decode(ReadFile(path));
}

Map AmfSerializer::DeserializeMap(std::span<const std::uint8_t> bytes) {
    const DataValue value = Deserialize(bytes);
    if (value.Kind() != DataValue::Kinds::Table) throw Error("The data is not a table");
    // Returns a copy, which outlives the decoded value. Empty input decodes to none and has
    // already thrown above.
    return *value.As<TablePtr>();
}

void AmfSerializer::Serialize(const DataValue& value, std::ostream& stream) {
    AmfWriter::Context context;
    AmfWriter::Write(stream, value, context);
}

void AmfSerializer::Serialize(const DataValue& value, Bytes& bytes) {
    // Encoding comes first, so an error in it leaves the caller's bytes as they were.
    const std::string encoded = Encode(value);
    bytes.assign(encoded.begin(), encoded.end());
}

void AmfSerializer::Serialize(const DataValue& value, const std::filesystem::path& path) {
    // The value is fully encoded before the file is touched.
    WriteFileAtomically(path, Encode(value));
}

}  // namespace tarnwick
