// The analytics service: custom events with named parameters, and the user facts the cloud
// analytics keeps (collection switch, user id, user properties, session limits).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using AnalyticsValue = std::variant<std::int64_t, std::string>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    virtual void CollectionEnabled(bool enabled) = 0;
    virtual void UserId(const std::string& id) = 0;
    virtual void UserProperty(const std::string& name, const std::string& value) = 0;
    virtual void MinimumSessionSeconds(int seconds) = 0;
    virtual void SessionTimeoutSeconds(int seconds) = 0;
};

}  // namespace platform
