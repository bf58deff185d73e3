#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include <GLES3/gl3.h>

#include "engine/base/Math.h"

/// OpenGL ES 3.0, and nothing past it. All of it needs a current context, destructors included.
namespace tarnwick::render::gles {

/// Owns one object of the context.
template <auto Generate, auto Delete>
class Object {
public:
    Object() { Generate(1, &_name); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() { Delete(1, &_name); }

    operator GLuint() const { return _name; }

private:
    GLuint _name = 0;
};

using Buffer = Object<glGenBuffers, glDeleteBuffers>;
using Framebuffer = Object<glGenFramebuffers, glDeleteFramebuffers>;
using Renderbuffer = Object<glGenRenderbuffers, glDeleteRenderbuffers>;
using TextureObject = Object<glGenTextures, glDeleteTextures>;
using VertexArray = Object<glGenVertexArrays, glDeleteVertexArrays>;

class Program {
public:
    /// `defines` goes before both sources. Throws with the compiler's log.
    Program(std::string_view defines, std::string_view vertexSource, std::string_view fragmentSource);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() { glDeleteProgram(_name); }

    void Use() const { glUseProgram(_name); }
    /// Setting a uniform that the program lacks does nothing.
    GLint Uniform(const char* name) const { return glGetUniformLocation(_name, name); }

private:
    GLuint _name;
};

/// Where a pass draws.
struct Target {
    GLuint Frame = 0;
    glm::ivec2 Size;

    /// A texture's first row is its top, and the screen's its bottom.
    bool IsFlipped() const { return Frame != 0; }
    void Bind() const;
};

struct Attribute {
    GLuint Location;
    GLint Components;
    GLenum Type;
    size_t Offset;
    /// Whole numbers arrive as 0..1.
    bool IsNormalized = false;
};

/// Describes the bound array buffer to the bound vertex array.
void SetAttributes(std::span<const Attribute> attributes, size_t stride);
void Switch(GLenum capability, bool isOn);
/// From the bound vertex array's 32-bit indices.
void DrawTriangles(size_t firstIndex, size_t indexCount);

template <class T>
void Upload(GLenum kind, GLuint buffer, std::span<const T> data, GLenum usage = GL_STATIC_DRAW) {
    glBindBuffer(kind, buffer);
    glBufferData(kind, static_cast<GLsizeiptr>(data.size_bytes()), data.data(), usage);
}

/// Quads that are sent anew for every frame.
class QuadStream {
public:
    QuadStream(std::span<const Attribute> attributes, size_t vertexSize);

    template <class Quad>
    void Fill(std::span<const Quad> quads) {
        Upload(GL_ARRAY_BUFFER, _vertices, quads, GL_STREAM_DRAW);
        Reserve(quads.size());
    }
    void Draw(size_t firstQuad, size_t quadCount) const;

private:
    void Reserve(size_t quadCount);

    VertexArray _layout;
    Buffer _vertices;
    Buffer _indices;
    size_t _capacity = 0;
};

}  // namespace tarnwick::render::gles
