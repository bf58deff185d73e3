#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Error.h"

namespace tarnwick {

/// How a program that a test ran has ended, and all that it printed on both outputs.
struct ProgramRun {
    /// Set when it exited by itself; a signal leaves it empty.
    std::optional<int> Status;
    int Signal = 0;
    std::string Output;
    bool TimedOut = false;
};

struct ProgramOptions {
    /// Variables to set; an empty value removes the variable.
    std::map<std::string, std::string> Environment;
    /// Sends SIGTERM after this long, as a user who closes the window would.
    std::optional<double> StopAfterSeconds;
    double TimeoutSeconds = 60;
};

/// Runs a program to its end, without standard input. One that outlives the timeout is killed.
inline ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                             const ProgramOptions& options = {}) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) throw Error("Cannot make a pipe");
    const pid_t id = fork();
    if (id < 0) throw Error("Cannot start {}", path);
    if (id == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (const int nothing = open("/dev/null", O_RDONLY); nothing >= 0) dup2(nothing, STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        for (const auto& [name, value] : options.Environment) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(output[1]);

    ProgramRun run;
    const auto started = Clock::now();
    const auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    bool isStopSent = false;
    for (pollfd pending{output[0], POLLIN, 0};;) {
        if (options.StopAfterSeconds && !isStopSent && seconds() >= *options.StopAfterSeconds) {
            kill(id, SIGTERM);
            isStopSent = true;
        }
        if (!run.TimedOut && seconds() >= options.TimeoutSeconds) {
            kill(id, SIGKILL);
            run.TimedOut = true;
        }
        if (poll(&pending, 1, 50) <= 0) continue;
        char buffer[4096];
        const ssize_t count = read(output[0], buffer, sizeof buffer);
        if (count <= 0) break;
        run.Output.append(buffer, static_cast<size_t>(count));
    }
    close(output[0]);
    int status = 0;
    waitpid(id, &status, 0);
    if (WIFEXITED(status)) run.Status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.Signal = WTERMSIG(status);
    return run;
}

}  // namespace tarnwick
