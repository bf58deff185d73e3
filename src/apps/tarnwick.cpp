#include "engine/app/Application.h"
#include "engine/assets/Bundle.h"
#include "engine/base/Paths.h"
#include "game/core/LaunchOptions.h"

int main(int argc, char** argv) {
    using namespace tarnwick;
    try {
        LaunchOptions options;
        options.DataFolder = Paths::UserData();
        if (const auto status = options.Parse(argc, argv)) return *status;

        Application application(options.ForApplication(),
                                assets::Bundle::Open(Paths::CompiledContent() / "core.bundle"));
        options.Launch(application.GetWorld());
        while (!application.IsQuitting()) application.RunFrame();
    } catch (const std::exception& error) {
        fmt::print(stderr, "Tarnwick cannot run. {}\n", error.what());
        return 1;
    }
}
