/*
 * Turns flat quads into GL draws, either a whole draw list or one picture stretched over a target.
 * FindCover picks the last quad that hides the screen, and Paint takes that index as its starting
 * point. Copy and Blur select a program through Use before Fill draws one rectangle with it. Both
 * paths overwrite the same quad stream, and programs stay in a map once built.
 */
#include "engine/render/gles/FlatPass.h"

namespace tarnwick::render::gles {

namespace {

using Corner = DrawList::Corner;

// Location 4 reads two floats from OutlineWidth on, so the four bytes after that member must hold
// a float too: the shaders get it as aEdge.y.
constexpr std::array<Attribute, 5> kAttributes{{
    {0, 2, GL_FLOAT, offsetof(Corner, Position)},
    {1, 2, GL_FLOAT, offsetof(Corner, Uv)},
    {2, 4, GL_UNSIGNED_BYTE, offsetof(Corner, Tint), true},
    {3, 4, GL_UNSIGNED_BYTE, offsetof(Corner, OutlineTint), true},
    {4, 2, GL_FLOAT, offsetof(Corner, OutlineWidth)},
}};

constexpr std::string_view kVertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aTint;
layout(location = 3) in vec4 aOutlineTint;
layout(location = 4) in vec2 aEdge;
uniform vec4 uScaleOffset;
out vec2 vUv;
out vec4 vTint;
flat out vec4 vOutlineTint;
flat out vec2 vEdge;

void main() {
    gl_Position = vec4(aPosition * uScaleOffset.xy + uScaleOffset.zw, 0, 1);
    vUv = aUv;
    vTint = aTint;
    vOutlineTint = aOutlineTint;
    vEdge = aEdge;
}
)";

// Nothing here sets uPicture, so it keeps its initial 0: texture unit 0 must be active when a
// picture is bound.
constexpr std::string_view kFragmentHead = R"(
uniform sampler2D uPicture;
uniform vec2 uSpread;
in vec2 vUv;
in vec4 vTint;
flat in vec4 vOutlineTint;
flat in vec2 vEdge;
out vec4 oColor;
)";

/// In the order of FlatPass::Kind.
constexpr std::array<std::string_view, 4> kFragmentBodies{
    "oColor = vTint;",
    "oColor = texture(uPicture, vUv) * vTint;",
    R"(
    float inside = texture(uPicture, vUv).a - 0.5;
    float fill = clamp(inside * vEdge.y + 0.5, 0.0, 1.0);
    float rim = vEdge.x > 0.0 ? clamp((inside + vEdge.x) * vEdge.y + 0.5, 0.0, 1.0) : 0.0;
    vec2 shares = vec2(fill * vTint.a, max(rim - fill, 0.0) * vOutlineTint.a);
    float alpha = shares.x + shares.y;
    oColor = vec4((vTint.rgb * shares.x + vOutlineTint.rgb * shares.y) / max(alpha, 1e-4), alpha);
    )",
    R"(
    vec4 sum = vec4(0);
    float total = 0.0;
    for (int tap = -5; tap <= 5; ++tap) {
        float deviations = float(tap) * 0.45;
        float weight = exp(-0.5 * deviations * deviations);
        sum += texture(uPicture, vUv + uSpread * deviations) * weight;
        total += weight;
    }
    oColor = sum / total;
    )",
};

bool IsOpaqueOverAll(const DrawList::Quad& quad, Vector2 size) {
    // Half a pixel short still covers the last pixel's centre.
    constexpr float kSlack = 0.49f;
    unsigned cornersReached = 0;
    for (const Corner& corner : quad) {
        const Vector2 point = corner.Position;
        const bool isRight = point.x >= size.x - kSlack, isTop = point.y >= size.y - kSlack;
        if (corner.Tint.A < 255 || (!isRight && point.x > kSlack) || (!isTop && point.y > kSlack)) return false;
        // On an 800 x 600 screen a corner at (800, 0) sets bit 2 and one at (0, 600) sets bit 1.
        // Two corners in the same place leave a bit unset.
        cornersReached |= 1u << (isRight * 2 + isTop);
    }
    return cornersReached == 0b1111;
}

/// Narrows `clip` to where an upright quad shows the used part of its texture.
void ClipToUsed(DrawList::Clip& clip, const DrawList::Quad& quad, const Resources::TextureCopy& texture) {
    const Corner &from = quad[0], &to = quad[2];
    const Vector2 side = quad[1].Position - from.Position, uvSide = quad[1].Uv - from.Uv;
    const bool isUpright = (side.x == 0 && uvSide.x == 0) || (side.y == 0 && uvSide.y == 0);
    if (!isUpright || from.Uv.x == to.Uv.x || from.Uv.y == to.Uv.y) return;
    // From (100, 100) at uv (0, 1) to (300, 200) at uv (1, 0) this is (200, -100). A used part of
    // (0.25, 0.5) to (0.75, 1) then gives a = (150, 150) and b = (250, 100): a mirrored axis swaps
    // the ends, so min and max sort them.
    const Vector2 pixelsPerUv = (to.Position - from.Position) / (to.Uv - from.Uv);
    const Vector2 a = from.Position + (texture.UsedMin - from.Uv) * pixelsPerUv;
    const Vector2 b = from.Position + (texture.UsedMax - from.Uv) * pixelsPerUv;
    clip = {glm::max(clip.Min, glm::min(a, b)), glm::min(clip.Max, glm::max(a, b))};
}

}  // namespace

FlatPass::FlatPass(Resources& resources) : _resources(resources), _quads(kAttributes, sizeof(Corner)) {}

// A picture's IsOpaque is read as it stands, so cameras that paint into textures must have done so
// before this call. The size test comes before Bind, which spares smaller quads a possible upload.
std::optional<size_t> FlatPass::FindCover(const DrawList& list, glm::ivec2 screenSize) {
    std::optional<size_t> cover;
    size_t index = 0;
    for (const DrawList::Batch& batch : list.Batches()) {
        const size_t end = index + batch.QuadCount;
        for (; index < end; ++index) {
            if (!batch.Scissor && batch.Shader == DrawList::Mode::Picture &&
                IsOpaqueOverAll(list.Quads()[index], screenSize) &&
                (!batch.Picture || _resources.Bind(*batch.Picture, false).IsOpaque)) {
                cover = index;
            }
        }
    }
    return cover;
}

void FlatPass::Paint(const DrawList& list, Target screen, std::optional<size_t> cover) {
    screen.Bind();
    _quads.Fill<DrawList::Quad>(list.Quads());
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);

    size_t end = 0;
    for (const DrawList::Batch& batch : list.Batches()) {
        // With a cover of 7 and batches of 5 and 4 quads, the first batch gives 7 >= 5 and is
        // skipped, and the second draws quads 7 and 8.
        const size_t first = std::max(end, cover.value_or(0));
        end += batch.QuadCount;
        if (first >= end) continue;

        DrawList::Clip clip = batch.Scissor.value_or(DrawList::Clip{{0, 0}, screen.Size});
        if (batch.Picture) {
            const Resources::TextureCopy& texture = _resources.Bind(*batch.Picture, false);
            // Equal bounds mean that the texture shows nothing, as with one that was created
            // without pixels and not yet painted.
            if (texture.UsedMin == texture.UsedMax) continue;
            if (texture.Frame && batch.QuadCount == 1) ClipToUsed(clip, list.Quads()[first], texture);
        }
        const glm::ivec2 min = glm::round(glm::clamp(clip.Min, Vector2(0), Vector2(screen.Size)));
        // Clamping from the rounded min keeps width and height from going negative, which
        // glScissor rejects; a clip off the screen becomes empty.
        const glm::ivec2 max = glm::round(glm::clamp(clip.Max, Vector2(min), Vector2(screen.Size)));
        glScissor(min.x, min.y, max.x - min.x, max.y - min.y);

        const bool isField = batch.Shader == DrawList::Mode::DistanceField;
        Use(!batch.Picture ? Kind::Plain : isField ? Kind::DistanceField : Kind::Picture, screen);
        // Blending is off only when the cover is drawn alone, since it replaces every pixel
        // anyway. Quads after it in the same batch may be translucent and need it on.
        Switch(GL_BLEND, first != cover || end - first > 1);
        _quads.Draw(first, end - first);
    }
    // Left on, the scissor would also cut later glClear calls and the draws of Fill.
    glDisable(GL_SCISSOR_TEST);
}

void FlatPass::Copy(const Texture& picture, Target target) {
    Use(Kind::Picture, target);
    Fill(picture, target);
}

// The shader takes eleven taps from -2.25 to 2.25 deviations and divides by their total weight,
// which keeps the brightness. Use runs while the arguments are evaluated, so its program is
// current when the uniform is set.
void FlatPass::Blur(const Texture& picture, Target target, Vector2 spread) {
    glUniform2f(Use(Kind::Blur, target).Uniform("uSpread"), spread.x, spread.y);
    Fill(picture, target);
}

const Program& FlatPass::Use(Kind kind, Target target) {
    auto found = _programs.find(kind);
    if (found == _programs.end()) {
        const std::string source =
            fmt::format("{}void main() {{ {} }}", kFragmentHead, kFragmentBodies[static_cast<size_t>(kind)]);
        found = _programs.try_emplace(kind, "", kVertexSource, source).first;
    }
    const Program& program = found->second;
    const float up = target.IsFlipped() ? -1 : 1;
    program.Use();
    // For a target 800 wide, x = 0 lands at -1 and x = 800 at 1. In a texture y is negated, so the
    // top edge lands at -1, in the first row.
    glUniform4f(program.Uniform("uScaleOffset"), 2.0f / target.Size.x, up * 2 / target.Size.y, -1, -up);
    return program;
}

void FlatPass::Fill(const Texture& picture, Target target) {
    DrawList list;
    list.AddRect(nullptr, {0, 0}, target.Size, Colors::White);
    target.Bind();
    // Bound only now because TargetOf, which callers use to get the target, binds the target's own
    // texture. The picture must not be that texture: GL leaves reading from what is being drawn
    // undefined.
    _resources.Bind(picture);
    glDisable(GL_BLEND);
    _quads.Fill<DrawList::Quad>(list.Quads());
    _quads.Draw(0, 1);
}

}  // namespace tarnwick::render::gles
