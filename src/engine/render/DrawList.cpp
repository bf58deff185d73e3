/*
 * Gathers quads in painting order and groups neighbours with the same texture, mode and clip into
 * batches. Batches hold only a count, so a reader walks the quads and batches together from the
 * start, as Append does. Clips form a stack whose top is already the intersection of all the open
 * ones.
 */
#include "engine/render/DrawList.h"

namespace tarnwick::render {

void DrawList::Clear() {
    _quads.clear();
    _batches.clear();
    _clips.clear();
}

void DrawList::PushClip(Vector2 min, Vector2 max) {
    if (!_clips.empty()) {
        min = glm::max(min, _clips.back().Min);
        max = glm::min(max, _clips.back().Max);
    }
    // Rectangles that do not meet would turn inside out: 0 to 100 around 150 to 200 gives 150 to
    // 100. This makes it 150 to 150, which shows nothing.
    _clips.push_back({min, glm::max(min, max)});
}

void DrawList::PopClip() {
    if (!_clips.empty()) _clips.pop_back();
}

void DrawList::AddQuad(const assets::Ref<Texture>& texture, const Quad& quad, Mode mode) {
    if (std::ranges::all_of(quad, [](const Corner& corner) { return corner.Tint.A + corner.OutlineTint.A == 0; }))
        return;

    std::optional<Clip> scissor;
    if (!_clips.empty()) {
        scissor = _clips.back();
        Vector2 min = quad[0].Position, max = min;
        for (const Corner& corner : quad) min = glm::min(min, corner.Position), max = glm::max(max, corner.Position);
        // A quad that only touches the clip's edge is dropped, and so is one without width or
        // height. Without a clip neither is tested.
        if (glm::any(glm::greaterThanEqual(glm::max(min, scissor->Min), glm::min(max, scissor->Max)))) return;
    }

    if (_batches.empty() || _batches.back().Picture != texture || _batches.back().Shader != mode ||
        _batches.back().Scissor != scissor) {
        // The batch keeps its own copy of the clip, so a later PopClip does not change it.
        _batches.push_back({texture, mode, scissor});
    }
    ++_batches.back().QuadCount;
    _quads.push_back(quad);
}

void DrawList::AddRect(const assets::Ref<Texture>& texture, Vector2 min, Vector2 max, Color tint, Vector2 uvAtMin,
                       Vector2 uvAtMax) {
    const Pixel pixel = Pixel::From(tint);
    AddQuad(texture, {{{min, uvAtMin, pixel},
                       {{min.x, max.y}, {uvAtMin.x, uvAtMax.y}, pixel},
                       {max, uvAtMax, pixel},
                       {{max.x, min.y}, {uvAtMax.x, uvAtMin.y}, pixel}}});
}

void DrawList::Append(const DrawList& other, float alpha) {
    const auto fade = [alpha = Clamp01(alpha)](Pixel& pixel) {
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): both factors are at least 0, so the sum is never negative
        pixel.A = static_cast<std::uint8_t>(pixel.A * alpha + 0.5f);
    };
    auto next = other._quads.begin();
    for (const Batch& batch : other._batches) {
        // Pushing narrows the other list's clip to the present one, which may split or drop what
        // was one batch there.
        if (batch.Scissor) PushClip(batch.Scissor->Min, batch.Scissor->Max);
        for (size_t i = 0; i < batch.QuadCount; ++i) {
            // Moves on even when AddQuad drops the quad; otherwise later batches would read the
            // wrong quads.
            Quad quad = *next++;
            if (alpha < 1) {
                for (Corner& corner : quad) fade(corner.Tint), fade(corner.OutlineTint);
            }
            AddQuad(batch.Picture, quad, batch.Shader);
        }
        if (batch.Scissor) PopClip();
    }
}

}  // namespace tarnwick::render
