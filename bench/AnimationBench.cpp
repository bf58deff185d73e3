// How long the animators of a full room take each frame, without drawing.
#include <benchmark/benchmark.h>

#include "Figures.h"
#include "engine/render/Animator.h"
#include "engine/scene/Template.h"
#include "support/TestContent.h"

namespace tarnwick {
namespace {

constexpr int kPlayers = 20;
constexpr double kFrame = 1.0 / 60;

void TwentyFiguresMoving(benchmark::State& state) {
    World world(OpenTestContent());
    const auto figure = world.Content()->Get<Template>("figure");
    std::vector<render::Animator*> animators;
    for (int i = 0; i < kPlayers; ++i) {
        Node& node = world.Instantiate(figure);
        node.SetPosition({i * 1.5f, 0, 0});
        auto* animator = node.Get("model").FindComponent<render::Animator>();
        animator->SetBool("run", i % 2 == 0);
        animator->SetInteger("weapon type", i % 4);
        animator->SetTrigger("reset top");
        animators.push_back(animator);
    }
    int frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for ([[maybe_unused]] auto _ : state) {
        // Blends are the dearest case: start one on every figure now and then.
        if (++frame % 30 == 0) {
            for (render::Animator* animator : animators) animator->SetTrigger("reload");
        }
        world.RunFrame(kFrame);
    }
    state.SetLabel(fmt::format("{} figures", kPlayers));
    // The benchmark runs this more than once to find its count; the last report, of the longest run, stands.
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    bench::Report("animation: 20 figures, one frame", spent.count() / static_cast<double>(state.iterations()), "us");
}
BENCHMARK(TwentyFiguresMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarnwick

BENCHMARK_MAIN();
