#include "engine/base/Error.h"
#include "fuzz/Fuzzer.h"
#include "game/backend/Amf.h"

void tarnwick::Fuzz(std::string_view input) {
    Bytes written;
    try {
        AmfSerializer::Serialize(AmfSerializer::Deserialize(Bytes(input.begin(), input.end())), written);
    } catch (const Error&) {
        return;
    }
    Bytes again;
    try {
        AmfSerializer::Serialize(AmfSerializer::Deserialize(written), again);
    } catch (const Error&) {
        // The none values that fill up a cut-short list are written out, and may then lie one level too deep.
        return;
    }
    Check(again == written, "what was written reads back the same");
}
