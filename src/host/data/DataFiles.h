#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/backend/Map.h"

namespace tarnwick::host {

class ContentFiles;

/// The game-data files as this run of the host uses them. Clients download these very bytes, so both sides agree
/// even when the data is tweaked or the content is rebuilt meanwhile.
class DataFiles {
public:
    /// A tweak is PATH=JSON, such as "mode.*.duration=15": a section and keys joined by dots, where "*" is every key.
    /// The value replaces what is there, and null removes it. Throws an Error for a path that matches nothing.
    DataFiles(const ContentFiles& content, const std::vector<std::string>& tweaks);

    /// The section of that name, from whichever file has it.
    Map Section(const std::string& name) const { return _sections.MapGet(name); }
    /// Null unless the URL path names a data file that clients may download.
    const std::string* Published(const std::string& urlPath) const;

private:
    Map _sections;
    std::map<std::string, std::string> _published;
};

}  // namespace tarnwick::host
