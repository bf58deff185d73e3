#pragma once

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "support/TestHost.h"

namespace tarnwick {

/// The tarnwick-host program on a free port. It is killed with this object, or with the thread that made it.
class HostProcess {
public:
    /// Returns once the host is ready. Throws an Error with what it has printed when it gives up instead.
    explicit HostProcess(const HostFolder& folder, std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.begin(), {Paths::Programs() / "tarnwick-host", "--port", "0", "--data",
                                             folder.Data(), "--content", folder.Content()});
        const std::string line = start(arguments);
        if (line.find("is ready") == std::string::npos) throw Error("Exit status {}: {}", Wait(), line);
        _port = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;
    ~HostProcess() {
        if (_id != 0) Stop(SIGKILL);
    }

    pid_t Id() const { return _id; }
    std::uint16_t Port() const { return _port; }
    std::string ApiUrl() const { return fmt::format("http://127.0.0.1:{}/server/api/", _port); }

    /// Both return the exit status, or -1 when a signal has ended the host.
    int Stop(int signal) {
        kill(_id, signal);
        return Wait();
    }
    int Wait() {
        int status = 0;
        waitpid(std::exchange(_id, 0), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    /// Returns the first line that the host prints.
    std::string start(std::vector<std::string>& arguments) {
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        int output[2];
        if (pipe(output) != 0) throw Error("Cannot start a process");
        _id = fork();
        if (_id < 0) throw Error("Cannot start a process");
        if (_id == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(output[1], STDOUT_FILENO);
            dup2(output[1], STDERR_FILENO);
            execv(argv[0], argv.data());
            _exit(EXIT_FAILURE);
        }
        close(output[1]);
        std::string line;
        for (char letter = 0; read(output[0], &letter, 1) == 1 && letter != '\n';) line += letter;
        close(output[0]);
        return line;
    }

    pid_t _id = 0;
    std::uint16_t _port = 0;
};

}  // namespace tarnwick
