#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

    /// The numbers that a feature may take. Past them a weapon stops the stand (a shot of millions of pellets) or
    /// breaks its sums (a magazine beyond what a count holds, an accuracy with no spread).
    struct Bounds {
        float Least;
        float Most;
        bool IsWhole = false;
    };

    Table Items;

    /// Those of a feature code; a code that no weapon reads takes any number of a wide range.
    static Bounds BoundsOf(std::string_view feature);
    /// What is wrong with the number as the feature's, for the developer to read; nothing when it may be taken.
    static std::optional<std::string> Refusal(std::string_view feature, float value);

    /// Stores one number, creating the item's entry on first use.
    void Set(const std::string& id, const std::string& feature, float value);
    /// Copies every stored number of the item's id into its features, except those out of their bounds, which stay
    /// stored and are answered, one line each. Nothing happens for an id without an entry.
    std::vector<std::string> Apply(ItemWeapon& item) const;
    /// The stored numbers out of their bounds, one line each.
    std::vector<std::string> Refusals() const;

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
