#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/backend/Record.h"

namespace tarnwick {

/// Keeps whole records as files in the profile. A record has a field table and a `TypeName`. No failure reaches the
/// caller: it goes to the log, and a load gives the defaults.
class SaveDataManager {
public:
    static constexpr std::string_view AppId = "com.mygame";

    /// A crash leaves the old file or the new one.
    template <class T>
    static void Save(const T& data, const std::string& postfix) {
        Write(T::TypeName, RefTo(data), postfix);
    }

    /// A file that cannot be read is also copied to "<postfix>.unreadable", since the next save replaces it.
    template <class T>
    static T Load(const std::string& postfix) {
        T data;
        return Read(T::TypeName, RefTo(data), postfix) ? data : T{};
    }

    /// What Save would write. Throws on failure.
    template <class T>
    static std::string SaveToBytes(const T& data) {
        return Encode(T::TypeName, RefTo(data));
    }

    template <class T>
    static std::optional<T> FromBytes(std::string_view bytes) {
        try {
            T data;
            Decode(T::TypeName, RefTo(data), bytes);
            return data;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    static void PlatformSafeMessage(const std::string& message);

private:
    static std::filesystem::path PathOf(const std::string& postfix);
    static std::string Encode(std::string_view typeName, MemberRef data);
    static void Decode(std::string_view typeName, MemberRef data, std::string_view bytes);
    static void Write(std::string_view typeName, MemberRef data, const std::string& postfix);
    static bool Read(std::string_view typeName, MemberRef data, const std::string& postfix);
};

}  // namespace tarnwick
