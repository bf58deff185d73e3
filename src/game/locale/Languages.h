/// The nine languages. The numbers of both enumerations are stored, and their orders differ.
#pragma once

#include <string>

#include "engine/base/Enum.h"

namespace tarnwick {

/// The player's setting.
TARNWICK_ENUM(Langs, EN, RU, FR, DE, JA, ZH, KO, IT, ES);
/// A column of the localisation table.
TARNWICK_ENUM(LocaleCode, en, ru, de, fr, ja, zh, es, it, ko);

struct LangsExt {
    /// The member of the same name. Throws for a value that is no language.
    static LocaleCode ToLocale(Langs src);
};

/// The name of a language's column in the table.
inline std::string LocaleColumn(LocaleCode code) {
    return code == LocaleCode::zh ? "zh-Hans-CN" : std::string(EnumName(code));
}

}  // namespace tarnwick
