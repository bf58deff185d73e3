/*
 * Builds shader programs and issues the buffer, attribute and draw calls that the passes share. A
 * QuadStream records its vertex layout once, then Fill sends vertices and has Reserve grow the
 * index buffer, and Draw picks a range of quads from both. Most helpers act on whatever is bound
 * at the time, so binding the vertex array and buffer comes first.
 */
#include "engine/render/gles/Gl.h"

#include <bit>

#include "engine/base/Error.h"

namespace tarnwick::render::gles {

namespace {

/// Software drivers convert to and from half floats for anything less than highp, which is slower.
constexpr std::string_view kPreamble =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\nprecision highp sampler2DArray;\n";
// Two triangles share the diagonal from corner 0 to 2. Quad 3 becomes 12, 13, 14 and 12, 14, 15.
constexpr std::array<std::uint32_t, 6> kQuadCorners{0, 1, 2, 0, 2, 3};

template <class Read>
std::string InfoLog(GLuint name, Read read) {
    // Zeroed, so an empty log reads as an empty string; GL cuts a longer one to fit with its
    // terminator.
    std::array<char, 2048> log{};
    read(name, log.size(), nullptr, log.data());
    return log.data();
}

}  // namespace

Program::Program(std::string_view defines, std::string_view vertexSource, std::string_view fragmentSource)
    : _name(glCreateProgram()) {
    std::string log;
    for (const auto& [kind, body] : {std::pair(GL_VERTEX_SHADER, vertexSource), {GL_FRAGMENT_SHADER, fragmentSource}}) {
        // The preamble goes first because #version must precede everything else in a shader.
        const std::string source = fmt::format("{}{}{}", kPreamble, defines, body);
        const char* text = source.c_str();
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        log += InfoLog(shader, glGetShaderInfoLog);
        glAttachShader(_name, shader);
        // An attached shader is only marked here, and goes when the program does.
        glDeleteShader(shader);
    }
    // A shader that did not compile makes linking fail, so this one status covers both, and the
    // log already holds their messages.
    glLinkProgram(_name);
    GLint isLinked = GL_FALSE;
    glGetProgramiv(_name, GL_LINK_STATUS, &isLinked);
    if (!isLinked) {
        log += InfoLog(_name, glGetProgramInfoLog);
        // A constructor that throws gets no destructor call, so the program has to be deleted
        // here.
        glDeleteProgram(_name);
        throw Error("The graphics driver refuses a shader: {}", log);
    }
}

void Target::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, Frame);
    glViewport(0, 0, Size.x, Size.y);
}

// Each pointer call also records the bound array buffer in the vertex array, so binding another
// buffer later does not disturb it.
void SetAttributes(std::span<const Attribute> attributes, size_t stride) {
    for (const Attribute& attribute : attributes) {
        glEnableVertexAttribArray(attribute.Location);
        // GL takes the offset into the bound buffer as a pointer.
        const auto* offset = reinterpret_cast<const void*>(attribute.Offset);  // NOLINT(performance-no-int-to-ptr)
        glVertexAttribPointer(attribute.Location, attribute.Components, attribute.Type, attribute.IsNormalized,
                              static_cast<GLsizei>(stride), offset);
    }
}

void Switch(GLenum capability, bool isOn) {
    (isOn ? glEnable : glDisable)(capability);
}

void DrawTriangles(size_t firstIndex, size_t indexCount) {
    // GL takes the offset into the bound buffer as a pointer.
    const auto* offset =
        reinterpret_cast<const void*>(firstIndex * sizeof(std::uint32_t));  // NOLINT(performance-no-int-to-ptr)
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, offset);
}

QuadStream::QuadStream(std::span<const Attribute> attributes, size_t vertexSize) {
    glBindVertexArray(_layout);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    SetAttributes(attributes, vertexSize);
}

void QuadStream::Reserve(size_t quadCount) {
    if (quadCount <= _capacity) return;
    // Rounds up to a power of two, so 5 quads make room for 8, or 48 indices, and slow growth
    // seldom rebuilds them. The pattern never depends on the vertices.
    _capacity = std::bit_ceil(quadCount);
    std::vector<std::uint32_t> indices;
    for (std::uint32_t quad = 0; quad < _capacity; ++quad) {
        for (const std::uint32_t corner : kQuadCorners) indices.push_back(quad * 4 + corner);
    }
    // The index buffer binding belongs to the bound vertex array: without this line it would go to
    // another one.
    glBindVertexArray(_layout);
    Upload<std::uint32_t>(GL_ELEMENT_ARRAY_BUFFER, _indices, indices);
}

void QuadStream::Draw(size_t firstQuad, size_t quadCount) const {
    glBindVertexArray(_layout);
    DrawTriangles(firstQuad * kQuadCorners.size(), quadCount * kQuadCorners.size());
}

}  // namespace tarnwick::render::gles
