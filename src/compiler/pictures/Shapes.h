/// The words of a picture file that describe shapes and colours.
#pragma once

#include "compiler/Script.h"
#include "compiler/pictures/Outline.h"

namespace tarnwick::compiler::pictures {

bool IsShape(std::string_view kind);
/// Takes that kind of shape's numbers and options from the line.
Outline ReadShape(std::string_view kind, Arguments& line);

/// The named colours and gradients.
class Palette {
public:
    void Define(Arguments& line);
    /// Colours joined by ">". Each is a name or "#RRGGBB", followed by any of "+20" (lighter), "-20" (darker) and
    /// "/20" (opacity), in percent. Fails the line for anything else.
    std::vector<Color> Read(std::string_view text, const Arguments& line) const;

private:
    std::map<std::string, std::vector<Color>, std::less<>> _named;
};

}  // namespace tarnwick::compiler::pictures
