/*
 * Runs the game: reads the launch options, opens the compiled content, and hands both to the
 * application, whose frames run until it quits. Parsing comes first, as it may end the program
 * with a status of its own and the scene it yields decides which content is opened.
 */
#include "engine/app/Application.h"
#include "engine/assets/Bundle.h"
#include "engine/base/Paths.h"
#include "engine/scene/Template.h"
#include "game/core/LaunchOptions.h"

int main(int argc, char** argv) {
    using namespace tarnwick;
    try {
        LaunchOptions options;
        options.DataFolder = Paths::UserData();
        if (const auto status = options.Parse(argc, argv)) return *status;

        auto content = assets::Bundle::Open(Paths::CompiledContent() / "core.bundle");
        // A developer's build keeps the tests' scenes beside the game's; they open only when asked for by name.
        const auto testContent = Paths::Programs() / "../test-content/core.bundle";
        if (!content->Contains(Scene::Kind, options.Scene) && std::filesystem::exists(testContent)) {
            content = assets::Bundle::Open(testContent, content);
        }
        Application application(options.ForApplication(), content);
        // Launch works on the application's world, so it comes after the construction and before
        // the first frame.
        options.Launch(application.GetWorld());
        while (!application.IsQuitting()) application.RunFrame();
    } catch (const std::exception& error) {
        fmt::print(stderr, "Tarnwick cannot run. {}\n", error.what());
        return 1;
    }
}
