/*
 * Searches an element's attributes from the front, so Find yields the first match; Set overwrites
 * that one in place, or appends when the name is absent.
 */
#include "engine/scene/Template.h"

namespace tarnwick {

const std::string* ElementDef::Find(std::string_view attribute) const {
    for (const auto& [name, value] : Attributes) {
        if (name == attribute) return &value;
    }
    return nullptr;
}

void ElementDef::Set(std::string_view attribute, std::string value) {
    for (auto& [name, present] : Attributes) {
        if (name != attribute) continue;
        present = std::move(value);
        return;
    }
    Attributes.emplace_back(attribute, std::move(value));
}

}  // namespace tarnwick
