/*
 * Writes each entry as one line to standard error, then hands it to the calling thread's
 * listeners. The listener list and the flag against recursion are both thread-local, so this code
 * takes no lock. Exceptions are reduced to their text and take the same path.
 */
#include "engine/base/Log.h"

#include <execinfo.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "engine/base/ScopeGuard.h"

namespace tarnwick::Log {
namespace {

struct Listener {
    std::shared_ptr<const Life> Owner;
    std::function<void(const LogEntry&)> Call;
};

thread_local std::vector<Listener> listeners;
thread_local bool isNotifying = false;

std::string StackTrace() {
    std::array<void*, 16> frames;
    const int count = backtrace(frames.data(), frames.size());
    const std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames.data(), count), &std::free);
    std::string trace;
    // Starts at 1 to leave out this function's own frame. If the symbols cannot be allocated, the
    // trace stays empty.
    for (int i = 1; symbols && i < count; ++i) {
        // The folder would tell a remote log the user's name.
        const std::string_view symbol = symbols.get()[i];
        trace.append(symbol.substr(symbol.rfind('/') + 1)).push_back('\n');
    }
    return trace;
}

const char* Label(LogType type) {
    constexpr std::array kLabels = {"error", "assertion", "warning", "info", "exception"};
    return kLabels[static_cast<size_t>(type)];
}

}  // namespace

void Write(LogType type, std::string text) {
    const std::string line = fmt::format("[{}] {}\n", Label(type), text);
    std::fwrite(line.data(), 1, line.size(), stderr);

    // What a listener logs still reaches standard error, but notifying again from here would
    // recurse.
    if (isNotifying) return;
    std::erase_if(listeners, [](const Listener& listener) { return !listener.Owner->IsAlive; });
    if (listeners.empty()) return;
    const auto notifying = HoldFlag(isNotifying);
    LogEntry entry{type, std::move(text)};
    if (entry.IsFailure()) entry.StackTrace = StackTrace();
    // The loop runs over a copy, so a listener may call Listen. Life is checked again because an
    // earlier listener may have ended a later one's owner.
    for (const Listener& listener : std::vector(listeners)) {
        if (listener.Owner->IsAlive) RunGuarded([&] { listener.Call(entry); });
    }
}

void Exception(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& known) {
        Write(LogType::Exception, known.what());
    } catch (...) {
        Write(LogType::Exception, "An exception of an unknown type");
    }
}

void Listen(const Tracked& owner, std::function<void(const LogEntry&)> listener) {
    listeners.push_back({owner.GetLife(), std::move(listener)});
}

}  // namespace tarnwick::Log
