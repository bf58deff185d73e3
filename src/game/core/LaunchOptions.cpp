/*
 * Turns the command line into LaunchOptions and hands the result on in two ways. Parse fills the
 * members, and an option that is not given leaves its member's default in place. After it returns
 * nullopt, ForApplication derives the window and frame settings, and Launch puts a copy into the
 * world before the first scene loads.
 */
#include "game/core/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include "engine/base/Text.h"
#include "engine/scene/Template.h"
#include "game/core/Profile.h"

namespace tarnwick {
namespace {

glm::ivec2 ParseSize(const std::string& text) {
    // Bounds for each side, both inclusive. A side that is not a number becomes 0, falls below
    // them and fails the same test: "1280x" and "1280x9000" are both refused.
    constexpr int kSmallest = 64, kLargest = 8192;
    const auto sides = Split(text, 'x');
    const glm::ivec2 size(ParseInt(sides.front()).value_or(0), ParseInt(sides.back()).value_or(0));
    // The count matters for "800": its front and back are the same piece, which would pass as
    // 800x800.
    if (sides.size() != 2 || size != glm::clamp(size, kSmallest, kLargest)) {
        throw CLI::ValidationError("--size", "expected a size such as 1280x720");
    }
    return size;
}

std::string CheckProfileName(const std::string& name) {
    // The parameter is unsigned because std::isalnum is undefined for negative char values, such
    // as the bytes of UTF-8 text.
    const auto isPlain = [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; };
    // CLI11 reads an empty result as valid and other text as the error message.
    return !name.empty() && std::ranges::all_of(name, isPlain) ? "" : "use letters, digits, - and _";
}

}  // namespace

std::optional<int> LaunchOptions::Parse(int argc, const char* const* argv, const std::vector<Flag>& flags) {
    CLI::App command("Tarnwick, a blocky online shooter.");
    command.add_option("--server", Server, "The host to play on")->type_name("HOST[:PORT]")->capture_default_str();
    command.add_option("--profile", Profile, "Which player on this machine")->check(CheckProfileName);
    command.add_option("--data", DataFolder, "Where profiles are kept")->type_name("DIR");
    command
        .add_option_function<std::string>(
            "--input", [this](const std::string& kind) { IsTouch = kind == "touch"; },
            "touch is the phone behaviour, with the mouse as one finger")
        ->check(CLI::IsMember({"desktop", "touch"}));
    command
        .add_option_function<std::string>(
            "--size", [this](const std::string& text) { Size = ParseSize(text); }, "The window's size")
        ->type_name("WxH");
    command.add_option("--scene", Scene, "The scene to start in, such as test_stand or weapon_viewer");
    const auto set = [this](const std::vector<std::string>& pairs) {
        for (const std::string& pair : pairs) {
            const size_t equals = pair.find('=');
            // An empty key is refused, an empty value is not. Only the first "=" splits, so
            // "a=b=c" sets a to "b=c", and a repeated key keeps its last value.
            if (equals == 0 || equals == std::string::npos) throw CLI::ValidationError("--set", "expected KEY=VALUE");
            Overrides[pair.substr(0, equals)] = pair.substr(equals + 1);
        }
    };
    command.add_option_function<std::vector<std::string>>("--set", set, "Sets a configuration key")
        ->type_name("KEY=VALUE");
    for (const Flag& flag : flags) command.add_flag(flag.Name, *flag.Value, flag.Description);

    // The option callbacks run inside parse, so a ValidationError thrown by ParseSize or by --set
    // also ends in this catch.
    try {
        command.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // exit prints the help or the message. Help gives 0, and each other CLI11 code is folded
        // into 2.
        return command.exit(error) == 0 ? 0 : 2;
    }
    return std::nullopt;
}

Application::Options LaunchOptions::ForApplication() const {
    const auto cap = Overrides.find("frame_cap");
    // Only the exact text "false" lifts the cap. It also turns off waiting for the display, which
    // would otherwise still limit the frame rate.
    const bool isUncapped = cap != Overrides.end() && cap->second == "false";
    return {.Screen = Window::Options{.Title = "Tarnwick", .Size = Size, .WaitsForDisplay = !isUncapped},
            .HeadlessSize = Size,
            .MouseActsAsFinger = IsTouch,
            .IsUncapped = isUncapped};
}

void LaunchOptions::Launch(World& world) const {
    // The options go in first, so that code run by the profile or the scene finds the chosen
    // values. The types below are qualified because the string members Profile and Scene hide
    // their names.
    world.Get<LaunchOptions>() = *this;
    world.Get<tarnwick::Profile>();
    world.LoadSceneNow(world.Content()->Get<tarnwick::Scene>(Scene));
}

}  // namespace tarnwick
