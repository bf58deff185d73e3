/*
 * Turns JSON text into a tree of nodes that know their line, and reads typed values out of it.
 * Parse builds the tree from the parser's events with a stack of open nodes. The readers check
 * kind and range, and end in Fail when a check does not hold. Find, Members and Elements also mark
 * what they hand out, and RejectUnread relies on those marks, so it belongs after the last read.
 */
#include "compiler/data/JsonSource.h"

#include <sstream>

#include "engine/base/Error.h"
#include "game/backend/Map.h"

namespace tarnwick::compiler {

JsonSource JsonSource::Parse(std::string_view file, const std::string& text) {
    using Event = nlohmann::json::parse_event_t;
    std::istringstream stream(text);
    // The parser tells no positions, but it reads at most one character past the token that it reports.
    const auto place = [&] {
        const std::streamoff read = stream.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
        const auto end = text.begin() + std::max<std::streamoff>(read - 1, 0);
        return fmt::format("{}:{}", file, 1 + std::count(text.begin(), end, '\n'));
    };

    // The first node stands for no value: it collects the finished root, so end() always has a
    // parent to append to.
    std::vector<JsonSource> open(1);
    std::string key;
    const auto begin = [&](nlohmann::json value) {
        JsonSource& node = open.emplace_back();
        node._place = place();
        // Taking the key also clears it, so list elements and the root stay without one.
        node._key = std::exchange(key, {});
        node._value = std::move(value);
    };
    const auto end = [&] {
        JsonSource node = std::move(open.back());
        open.pop_back();
        if (open.back()._value.is_object() && std::ranges::count(open.back()._children, node._key, &JsonSource::_key)) {
            node.Fail("is given twice");
        }
        open.back()._children.push_back(std::move(node));
    };
    try {
        std::ignore = nlohmann::json::parse(stream, [&](int, Event event, nlohmann::json& parsed) {
            switch (event) {
                case Event::key: key = parsed.get<std::string>(); break;
                case Event::object_start: begin(nlohmann::json::object()); break;
                case Event::array_start: begin(nlohmann::json::array()); break;
                // A scalar has no end event of its own, so it is opened and closed in one go.
                case Event::value: begin(parsed); [[fallthrough]];
                case Event::object_end:
                case Event::array_end: end(); break;
            }
            return true;
        });
    } catch (const nlohmann::json::exception& error) {
        const std::string_view what = error.what();
        // Cuts the library's bracketed error id, which is the first word of its message.
        throw Error("{}: {}", place(), what.substr(what.find(' ') + 1));
    }
    return std::move(open.front()._children.front());
}

const JsonSource& JsonSource::operator[](std::string_view key) const {
    const JsonSource* member = Find(key);
    if (!member) Fail(fmt::format("needs \"{}\"", key));
    return *member;
}

const JsonSource* JsonSource::Find(std::string_view key) const {
    if (!_value.is_object()) Fail("must be an object");
    const auto member = std::ranges::find(_children, key, &JsonSource::_key);
    if (member == _children.end()) return nullptr;
    // Marks this member alone; the members inside it still need reads of their own.
    member->_isRead = true;
    return &*member;
}

const std::vector<JsonSource>& JsonSource::Members() const {
    if (!_value.is_object()) Fail("must be an object");
    return readChildren();
}

const std::vector<JsonSource>& JsonSource::Elements() const {
    // The elements are never put in _value, so only _children can tell whether the list is empty.
    if (!_value.is_array() || _children.empty()) Fail("must be a list that is not empty");
    return readChildren();
}

const std::vector<JsonSource>& JsonSource::readChildren() const {
    for (const JsonSource& child : _children) child._isRead = true;
    return _children;
}

int JsonSource::Int(int least, int most) const {
    // 5.0 fails here, because the parser stores it as a floating-point number. The range check
    // that follows keeps the cast within int.
    if (!_value.is_number_integer()) Fail("must be a whole number");
    return static_cast<int>(Number(least, most));
}

double JsonSource::Number(double least, double most) const {
    if (!_value.is_number() || _value.get<double>() < least || _value.get<double>() > most) {
        Fail(fmt::format("must be a number from {} to {}", least, most));
    }
    return _value.get<double>();
}

bool JsonSource::Flag() const {
    if (!_value.is_boolean()) Fail("must be true or false");
    return _value.get<bool>();
}

std::string JsonSource::Text() const {
    if (!_value.is_string() || _value == "") Fail("must be a text that is not empty");
    return _value.get<std::string>();
}

int JsonSource::memberOf(const EnumTable& table, const std::string& name) const {
    std::string choices;
    for (const EnumTable::Member& member : table.Members()) {
        if (member.Name == name) return member.Number;
        choices += (choices.empty() ? "" : ", ") + member.Name;
    }
    // Reached only when no name matched, so choices then lists every member.
    Fail("must be one of " + choices);
}

DataValue JsonSource::ToData() const {
    if (_value.is_object()) {
        Map table;
        for (const JsonSource& member : _children) table.Add(member._key, member.ToData());
        return table;
    }
    if (_value.is_array()) {
        DataList list;
        for (const JsonSource& element : _children) list.push_back(element.ToData());
        return list;
    }
    return DataValue::FromJson(_value.dump());
}

void JsonSource::RejectUnread() const {
    for (const JsonSource& child : _children) {
        // The parent is tested before its children, so an unread object is reported itself rather
        // than through its first member.
        if (!child._isRead) child.Fail("means nothing here");
        child.RejectUnread();
    }
}

void JsonSource::Fail(std::string_view problem) const {
    throw Error("{}: {} {}", _place, _key.empty() ? "this value" : '"' + _key + '"', problem);
}

}  // namespace tarnwick::compiler
