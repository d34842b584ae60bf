// Analytics kept on this machine: every event and user fact is appended as one JSON line to
// analytics.jsonl in the data folder, and kept in memory for tests.
#pragma once

#include <string>
#include <vector>

#include "platform/Analytics.h"

namespace platform {

struct AnalyticsEvent {
    std::string name;
    AnalyticsParameters parameters;
};

class LocalAnalytics final : public Analytics {
  public:
    explicit LocalAnalytics(std::string file) : m_strFile(std::move(file)) {}

    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void CollectionEnabled(bool enabled) override;
    void UserId(const std::string& id) override;
    void UserProperty(const std::string& name, const std::string& value) override;
    void MinimumSessionSeconds(int seconds) override;
    void SessionTimeoutSeconds(int seconds) override;

    const std::vector<AnalyticsEvent>& Events() const { return m_events; }
    // The user facts as "name=value" lines, in the order they were set.
    const std::vector<std::string>& Facts() const { return m_facts; }
    const std::string& File() const { return m_strFile; }

  private:
    void Append(const std::string& line);

    std::string m_strFile;
    std::vector<AnalyticsEvent> m_events;
    std::vector<std::string> m_facts;
    bool m_bWriteFailed = false;
};

}  // namespace platform
