/*
 * Keeps the Stage's list of renderers in step with which of them are enabled.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Stage.h"

namespace tarnwick::render {

void Renderer::OnEnable() {
    GetWorld().Get<Stage>().Renderers.push_back(this);
}

void Renderer::OnDisable() {
    std::erase(GetWorld().Get<Stage>().Renderers, this);
}

}  // namespace tarnwick::render
