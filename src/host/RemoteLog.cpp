/*
 * Turns a posted record into one line of JSON and appends it to a file, moving a full file aside
 * first.
 */
#include "host/RemoteLog.h"

#include <fstream>

#include "engine/base/Error.h"
#include "game/backend/RecordJson.h"

namespace tarnwick::host {

void RemoteLog::Append(std::string_view record, DateTime received) {
    const nlohmann::json posted = ParseJson(record);
    if (!posted.is_object()) throw Error("A log record is a JSON object");
    nlohmann::json kept{{"Received", FormatDateTime(received)}};
    // Only these names are copied, and whatever else the record holds is dropped.
    for (const char* name : {"UserId", "Message", "Severity", "Application", "DateTime", "Data"}) {
        if (posted.contains(name)) kept[name] = posted[name];
    }
    const std::string line = kept.dump() + '\n';

    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(_path, error);
    // For a missing file error is set and size means nothing, so error is tested first. At
    // 2,097,100 bytes a line of 52 still fits, and one of 53 moves the file aside.
    if (!error && size + line.size() > kMostBytesPerFile) std::filesystem::rename(_path, _path.string() + ".1", error);
    if (!(std::ofstream(_path, std::ios::app) << line << std::flush)) throw Error("The log cannot be written");
}

}  // namespace tarnwick::host
