/*
 * Turns script text into a tree of statements and hands out the words of one statement to its
 * reader. ParseScript builds the tree without touching variables; Arguments then substitutes them
 * for a single statement and separates plain words from options. Readers consume what they know,
 * taking plain words in order, and RequireAllUsed reports what is left over.
 */
#include "compiler/maps/Script.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/base/Error.h"
#include "engine/base/Text.h"

namespace tarnwick::compiler::maps {

std::vector<Statement> ParseScript(std::string_view text, std::string_view file) {
    Statement root;
    // The innermost open block is last. The pointers stay valid because only that block grows: its
    // parent gets another statement only after it is closed.
    std::vector<Statement*> open{&root};
    int number = 0;
    for (const std::string_view line : Split(text, '\n')) {
        const std::string origin = fmt::format("{}:{}", file, ++number);
        const auto words = SplitWords(line.substr(0, line.find("//")));
        if (words.empty()) continue;
        if (words.size() == 1 && words[0] == "}") {
            open.pop_back();
            if (open.empty()) throw Error("{}: there is no block to close", origin);
            continue;
        }
        Statement* statement = &open.back()->Block.emplace_back(Statement{.Origin = origin});
        for (const std::string_view& word : words) {
            // A "{" must end the line and a ":" must not, and both need a word before them. So
            // each statement has at least one word, which Arguments relies on.
            const bool isLast = &word == &words.back();
            if (word != ":" && word != "{") {
                statement->Words.emplace_back(word);
            } else if (statement->Words.empty() || isLast != (word == "{")) {
                throw Error("{}: \"{}\" is out of place", origin, word);
            } else if (isLast) {
                open.push_back(statement);
            } else {
                // In "a : b {" the block that opens belongs to b, which itself lies in the block
                // of a.
                statement = &statement->Block.emplace_back(Statement{.Origin = origin});
            }
        }
    }
    if (open.size() > 1) throw Error("{}: the block is never closed", open.back()->Origin);
    return std::move(root.Block);
}

// The origin is declared before the command and so is set first, as Substitute needs it to report
// a missing variable. Variables are replaced before the split at "=", so a value can supply an
// option too. Of two options with one name the last counts.
Arguments::Arguments(const Statement& statement, const Variables& variables)
    : _origin(statement.Origin), _command(Substitute(statement.Words.front(), variables)) {
    for (size_t i = 1; i < statement.Words.size(); ++i) {
        std::string word = Substitute(statement.Words[i], variables);
        if (const size_t equals = word.find('='); equals != std::string::npos) {
            _options[word.substr(0, equals)] = word.substr(equals + 1);
        } else {
            _words.push_back(std::move(word));
        }
    }
}

std::string Arguments::Substitute(std::string_view word, const Variables& variables) const {
    std::string result;
    for (size_t dollar; (dollar = word.find('$')) != std::string_view::npos;) {
        size_t end = dollar + 1;
        while (end < word.size() && std::isalpha(static_cast<unsigned char>(word[end]))) ++end;
        // A name consists of letters only, so "$w-0.5" with w as 4 becomes "4-0.5". The text put
        // in is not searched for variables again.
        const auto found = variables.find(word.substr(dollar + 1, end - dollar - 1));
        if (found == variables.end()) Fail(fmt::format("{} is not set", word.substr(dollar, end - dollar)));
        result.append(word.substr(0, dollar)).append(found->second);
        word.remove_prefix(end);
    }
    return result.append(word);
}

std::string Arguments::Word() {
    if (_words.empty()) Fail(fmt::format("\"{}\" needs more words", _command));
    std::string word = std::move(_words.front());
    _words.erase(_words.begin());
    return word;
}

Vector3 Arguments::Point() {
    // Braces make the three calls run from left to right; as arguments in parentheses their order
    // would be open.
    return Vector3{Number(), Number(), Number()};
}

Extent Arguments::Box() {
    Extent box;
    for (int axis = 0; axis < 3; ++axis) {
        const std::string span = Word();
        // Either end may be a sum: "0..4-0.5" runs from 0 to 3.5.
        if (const size_t dots = span.find(".."); dots != std::string::npos) {
            box.Min[axis] = ToNumber(span.substr(0, dots));
            box.Max[axis] = ToNumber(span.substr(dots + 2));
        } else if (const size_t tilde = span.find('~'); tilde != std::string::npos) {
            const float centre = ToNumber(span.substr(0, tilde)), size = ToNumber(span.substr(tilde + 1));
            box.Min[axis] = centre - size / 2;
            box.Max[axis] = centre + size / 2;
        } else {
            Fail(fmt::format("\"{}\" is not a span such as 1..3 or 2~2", span));
        }
        if (box.Max[axis] <= box.Min[axis]) Fail(fmt::format("the span \"{}\" is empty", span));
    }
    return box;
}

bool Arguments::Flag(std::string_view word) {
    // Removes each occurrence. Call it before Word could take the flag for an ordinary word.
    return std::erase(_words, word) > 0;
}

std::string Arguments::Option(std::string_view name, std::string_view otherwise) {
    const auto found = _options.find(name);
    return found == _options.end() ? std::string(otherwise) : std::move(_options.extract(found).mapped());
}

float Arguments::Option(std::string_view name, float otherwise) {
    return _options.contains(name) ? ToNumber(Option(name, "")) : otherwise;
}

Variables Arguments::Options() {
    return std::exchange(_options, {});
}

float Arguments::ToNumber(std::string_view text) const {
    if (const auto number = ParseFloat(text)) return *number;
    // Splitting at the last sign works the sum out from left to right: "4-1-0.5" is (4-1)-0.5 =
    // 2.5, where splitting at the first would give 3.5.
    const size_t sign = text.find_last_of("+-");
    if (sign == std::string_view::npos || sign == 0) Fail(fmt::format("\"{}\" is not a number", text));
    return ToNumber(text.substr(0, sign)) + (text[sign] == '-' ? -1.0f : 1.0f) * ToNumber(text.substr(sign + 1));
}

Color Arguments::ToColour(std::string_view text) const {
    const auto colour = Color::Parse(text);
    if (!colour) Fail(fmt::format("\"{}\" is not a colour", text));
    return *colour;
}

void Arguments::RequireAllUsed() const {
    if (_words.empty() && _options.empty()) return;
    Fail(fmt::format("\"{}\" does not take \"{}\"", _command, _words.empty() ? _options.begin()->first : _words[0]));
}

void Arguments::Fail(std::string_view problem) const {
    throw Error("{}: {}", _origin, problem);
}

}  // namespace tarnwick::compiler::maps
