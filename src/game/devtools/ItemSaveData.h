#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace tarnwick {

class ItemWeapon;

/// The weapon test stand's overrides: item id to feature code to number. They live in one JSON file of the profile
/// folder, which is written whole after every change and read once at start-up.
class ItemSaveData {
public:
    using Features = std::map<std::string, float>;
    using Table = std::map<std::string, Features>;

    /// The file's name in the profile folder.
    static constexpr std::string_view FileName = "items.json";

    Table Items;

    /// Stores one number, creating the item's entry on first use.
    void Set(const std::string& id, const std::string& feature, float value);
    /// Copies every stored number of the item's id into its features. Nothing happens for an id without an entry.
    void Apply(ItemWeapon& item) const;

    /// An object of objects of numbers. Throws an Error for anything else.
    static ItemSaveData Parse(std::string_view json);
    /// Indented, every stored pair.
    std::string ToJson() const;

    /// An empty table when the file does not exist. Throws an Error that names the file when it cannot be read or
    /// is not a table of overrides.
    static ItemSaveData Load(const std::filesystem::path& file);
    /// Replaces the file at once: a crash leaves the old one or the new one.
    void Save(const std::filesystem::path& file) const;
};

}  // namespace tarnwick
