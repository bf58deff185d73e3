#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/maps/Solid.h"

namespace tarnwick::compiler::maps {

/// One line of a map or texture file, with the block that it opens.
struct Statement {
    std::vector<std::string> Words;
    std::vector<Statement> Block;
    /// "maps/harbour.map:12"
    std::string Origin;
};

/// A line that ends in "{" opens a block and "}" closes it; " : " puts the rest of a line into a block of its own.
/// "//" starts a comment.
std::vector<Statement> ParseScript(std::string_view text, std::string_view file);

using Variables = std::map<std::string, std::string, std::less<>>;

/// The words of a statement with each `$name` replaced: plain ones in order, and `name=value` options.
/// Whatever is malformed or missing is an Error that names the line.
class Arguments {
public:
    Arguments(const Statement& statement, const Variables& variables);

    const std::string& Command() const { return _command; }
    const std::string& Origin() const { return _origin; }

    // Each takes the next plain word.
    std::string Word();
    float Number() { return ToNumber(Word()); }
    Vector3 Point();
    Color Colour() { return ToColour(Word()); }
    /// Three spans, each "from..to" or "centre~size".
    Extent Box();
    bool HasWord() const { return !_words.empty(); }

    /// Takes a plain word wherever it stands.
    bool Flag(std::string_view word);
    std::string Option(std::string_view name, std::string_view otherwise);
    float Option(std::string_view name, float otherwise);
    /// Takes all the options that are left.
    Variables Options();

    /// A number, or a sum such as "4-0.5".
    float ToNumber(std::string_view text) const;
    Color ToColour(std::string_view text) const;
    void RequireAllUsed() const;
    [[noreturn]] void Fail(std::string_view problem) const;

private:
    std::string Substitute(std::string_view word, const Variables& variables) const;

    std::string _origin;
    std::string _command;
    std::vector<std::string> _words;
    Variables _options;
};

}  // namespace tarnwick::compiler::maps
