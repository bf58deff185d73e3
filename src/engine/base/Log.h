#pragma once

#include <exception>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "engine/base/Handle.h"

namespace tarnwick {

enum class LogType { Error, Assert, Warning, Log, Exception };

struct LogEntry {
    LogType Type;
    std::string Text;
    /// Empty for warnings and information.
    std::string StackTrace;

    bool IsFailure() const { return Type != LogType::Warning && Type != LogType::Log; }
};

/// The process's log. Any thread may write; entries go to standard error.
namespace Log {

void Write(LogType type, std::string text);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Log, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Error, fmt::format(format, std::forward<Args>(args)...));
}

void Exception(const std::exception_ptr& exception);

/// Hears what the calling thread logs for as long as `owner` lives, except what a listener itself logs.
void Listen(const Tracked& owner, std::function<void(const LogEntry&)> listener);

}  // namespace Log

/// Runs one hook, listener or handler. An exception ends that call alone and goes to the log.
template <class Call>
void RunGuarded(Call&& call) {
    try {
        call();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

}  // namespace tarnwick
