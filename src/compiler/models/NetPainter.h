#pragma once

#include "compiler/Build.h"
#include "compiler/Macros.h"
#include "compiler/models/BoxModel.h"
#include "compiler/pictures/Shapes.h"
#include "engine/render/Image.h"

namespace tarnwick::compiler::models {

/// Paints the picture of a box set, face by face (docs/models.md). Solid boxes start grey, outer ones clear.
///
///     fill BOXES [FACES] COLOUR [noise=0.05] [shade=0] [edge=0]   shade darkens downwards, edge the rims
///     band BOXES FROM TO COLOUR        rows of the four sides; negative rows count from the bottom
///     rows BOXES FACE [at=X,Y] { ... } a grid of keys, "." keeps a pixel and "_" clears it
///     key CHARACTER COLOUR             for rows
///     clear BOXES [FACES]
///     colour NAME VALUE, define, include NAME (models/parts/NAME.part)
class NetPainter {
public:
    NetPainter(Job& job, const BoxSet& boxes);

    /// Paints a block of statements over what is there.
    void Paint(const std::vector<Statement>& statements, const Variables& variables = {});
    /// For a file's shared lines outside any picture: colours, keys, macros and includes.
    void Declare(const Statement& statement);
    const render::Image& Picture() const { return _picture; }
    /// Back to grey and clear, keeping colours, keys and macros.
    void Restart();

private:
    void Run(const Statement& statement, const Variables& variables);
    Color ReadColour(Arguments& line, std::string_view text) const;
    void Put(int x, int y, Color colour, float noise);

    Job& _job;
    const BoxSet& _boxes;
    render::Image _picture;
    pictures::Palette _palette;
    Macros _macros;
    std::map<char, Color> _keys;
    std::vector<std::string> _included;
};

}  // namespace tarnwick::compiler::models
