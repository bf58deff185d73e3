/*
 * Fills a new Services with local implementations, so callers can use all three interfaces without
 * a null test. The dependency check answers available at once, while events and both start-ups end
 * as a log line.
 */
#include "engine/services/Analytics.h"

namespace tarnwick::services {
namespace {

class LocalEventAnalytics final : public EventAnalytics {
    std::future<std::string> CheckDependencies() override {
        std::promise<std::string> status;
        // Fulfilled before the future is handed out, so a caller that waits on it is never held
        // up.
        status.set_value(std::string(kAvailable));
        return status.get_future();
    }

    void LogEvent(std::string_view name, std::string_view parameter, std::string_view value) override {
        // An empty parameter drops the value too: "login" logs just its name, while "level" with
        // "3" adds " level=3".
        Log::Info("Analytics (not sent): {}{}", name, parameter.empty() ? "" : fmt::format(" {}={}", parameter, value));
    }
};

class LocalGameAnalytics final : public GameAnalytics {
    void Initialize(const Settings& settings) override {
        Log::Info("Game analytics (not sent): started for {} on {}", settings.CustomUserId, settings.Platform);
    }
};

class LocalAttribution final : public Attribution {
    void Initialize(const std::string&, const std::string& applicationId) override {
        Log::Info("Attribution (not sent): started for {}", applicationId);
    }
};

}  // namespace

Services::Services()
    : Events(std::make_unique<LocalEventAnalytics>()),
      Game(std::make_unique<LocalGameAnalytics>()),
      Installs(std::make_unique<LocalAttribution>()) {}

}  // namespace tarnwick::services
