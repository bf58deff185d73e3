/*
 * Runs the game under the control of text commands: one line on standard input is one command, and
 * one line of JSON on standard output is its answer. The loop in main alternates between answering
 * a waiting line and running a frame, so the game goes on while no command is there. It ends when
 * the game quits, or when the input is closed and its last whole line has been answered.
 */
#include <poll.h>
#include <unistd.h>

#include "drive/Driver.h"
#include "game/core/LaunchOptions.h"
#include "support/TemporaryFolder.h"
#include "support/TestContent.h"

namespace {

using namespace tarnwick;

/// Lines of standard input, without ever waiting for one.
class CommandLines {
public:
    std::optional<std::string> Next() {
        // A timeout of 0 makes poll return at once. A closed pipe keeps reporting itself as ready,
        // so without the _isClosed test this loop would never end.
        for (pollfd input{STDIN_FILENO, POLLIN, 0}; !_isClosed && poll(&input, 1, 0) > 0;) {
            std::array<char, 4096> buffer;
            const ssize_t count = read(STDIN_FILENO, buffer.data(), buffer.size());
            _isClosed = count <= 0;
            // A failed read gives -1, which would turn into a huge length if it were passed on as
            // it is.
            _text.append(buffer.data(), std::max<ssize_t>(count, 0));
        }
        // Half a line stays in _text until the rest arrives: "upgr" gives nothing, and "ade 2\n"
        // after it gives "upgrade 2".
        const size_t end = _text.find('\n');
        if (end == std::string::npos) return std::nullopt;
        std::string line = _text.substr(0, end);
        _text.erase(0, end + 1);
        return line;
    }

    // One read can bring several lines, so a closed input may still have commands to answer.
    bool IsExhausted() const { return _isClosed && _text.find('\n') == std::string::npos; }

private:
    std::string _text;
    bool _isClosed = false;
};

void Answer(drive::Driver& driver, const std::string& line) {
    drive::Json answer;
    try {
        answer = driver.Run(line);
        answer["ok"] = true;
    } catch (const std::exception& error) {
        answer = {{"ok", false}, {"error", error.what()}};
    }
    // No indentation keeps the answer on one line, and bytes that are not UTF-8 are replaced, as
    // dump would otherwise throw outside the try block.
    fmt::print("{}\n", answer.dump(-1, ' ', false, drive::Json::error_handler_t::replace));
    // Output to a pipe is buffered in blocks, so the other side would wait for an answer that is
    // still in here.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const TemporaryFolder scratch;
        LaunchOptions options;
        options.DataFolder = scratch.Path();
        bool noDraw = false, inWindow = false;
        if (const auto status = options.Parse(argc, argv,
                                              {{"--no-draw", "Runs without drawing and sound", &noDraw},
                                               {"--window", "Draws on the display, not into memory", &inWindow}})) {
            return *status;
        }
        Application::Options setUp = options.ForApplication();
        setUp.Screen->IsOffscreen = !inWindow;
        // This has to follow the line above, which still needs the screen options.
        if (noDraw) setUp.Screen.reset();

        Application application(setUp, OpenTestContent());
        drive::Driver driver(application.GetWorld(), [&] { application.RunFrame(); });
        options.Launch(application.GetWorld());
        application.RunFrame();

        for (CommandLines lines; !application.IsQuitting() && !lines.IsExhausted();) {
            if (const auto line = lines.Next()) {
                Answer(driver, *line);
            } else {
                application.RunFrame();
            }
        }
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
