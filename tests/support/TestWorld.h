#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "compiler/scenes/NodeReader.h"
#include "drive/Driver.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "support/TestContent.h"

namespace tarnwick {

/// A world without a window whose frames are run by hand. An error in the log fails the test unless it is taken.
class TestWorld : public World {
public:
    /// Pass OpenTestContent() for the compiled assets.
    explicit TestWorld(assets::Ref<assets::Bundle> content = nullptr) : World(std::move(content)) {}
    ~TestWorld() { EXPECT_THAT(TakeErrors(), testing::IsEmpty()); }

    double FrameSeconds = 1.0 / 60;

    void RunFrames(int count = 1) {
        while (count-- > 0) RunFrame(FrameSeconds);
    }
    void RunFor(double seconds) { RunFrames(Round(seconds / FrameSeconds)); }
    /// For at most that much game time.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 10) {
        return _driver.RunUntil(condition, seconds);
    }
    /// For a condition that waits on another process, such as the host's reply: at most that much game time, or
    /// as many real seconds when those are longer, since a busy machine slows the other process and not the clock.
    /// Each frame that the condition fails gives the other process a moment.
    [[nodiscard]] bool RunUntilAnswered(const std::function<bool()>& condition, double seconds) {
        return _driver.RunUntilAnswered(condition, seconds);
    }
    /// The mouse moves to the point, presses and lets go, a frame each.
    void ClickAt(Vector2 point) {
        auto& input = Get<input::Input>();
        input.Feed(input::MouseMoveEvent{point, Vector2(0)});
        input.Feed(input::ButtonEvent{input::MouseButton::Left, true});
        RunFrames();
        input.Feed(input::ButtonEvent{input::MouseButton::Left, false});
        RunFrames();
    }
    /// Presses at the point and moves the mouse by `move` pixels in four steps, a frame each, then lets go.
    void DragFrom(Vector2 point, Vector2 move) {
        auto& input = Get<input::Input>();
        input.Feed(input::MouseMoveEvent{point, Vector2(0)});
        RunFrames();
        input.Feed(input::ButtonEvent{input::MouseButton::Left, true});
        RunFrames();
        for (int step = 0; step < 4; ++step) {
            point += move / 4.0f;
            input.Feed(input::MouseMoveEvent{point, move / 4.0f});
            RunFrames();
        }
        input.Feed(input::ButtonEvent{input::MouseButton::Left, false});
        RunFrames();
    }
    /// A command of tarnwick-drive, such as "tap ok" or "key W down". Throws when it fails.
    drive::Json Drive(std::string_view command) { return _driver.Run(command); }

    /// A template from the text of one `<node>`. The styles in content/ are known.
    TemplateRef Parse(const std::string& xml) const {
        compiler::Job job({Paths::Repository() / "tests/content", Paths::Repository() / "content"});
        auto original = std::make_shared<Template>();
        original->Root = compiler::ReadNodes(job, "test.xml", "<nodes>" + xml + "</nodes>").Children.at(0);
        original->Source = Content();
        return original;
    }
    Node& Make(const std::string& xml) { return Instantiate(Parse(xml)); }

    /// The errors and exceptions logged since the last call.
    std::vector<std::string> TakeErrors() {
        const auto& errors = _driver.Errors();
        return {errors.begin() + std::exchange(_errorsTaken, errors.size()), errors.end()};
    }

private:
    drive::Driver _driver{*this, [this] { RunFrames(); }};
    size_t _errorsTaken = 0;
};

}  // namespace tarnwick
