#pragma once

#include <functional>
#include <map>
#include <string>

namespace tarnwick::compiler {

/// Gives the text of a source such as "data/weapons.json".
using ReadSource = std::function<std::string(const std::string& path)>;

/// Checks the JSON files of content/data and returns the compiled files' bytes by their path in the
/// content folder: the three that clients download, and "host/rules.amf", which only the host reads.
/// An authoring mistake throws an Error that starts with its file and line.
std::map<std::string, std::string> CompileGameData(const ReadSource& read);

}  // namespace tarnwick::compiler
