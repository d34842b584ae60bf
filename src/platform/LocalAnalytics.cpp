/*
 * Keeps events in memory and writes each as a JSON line to a file, while user facts stay in memory
 * as name=value text. LogEvent stores the event before Append touches the file, so a failed write
 * loses nothing from the list.
 */
#include "platform/LocalAnalytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace platform {

void LocalAnalytics::Append(const std::string& line) {
    // Append mode keeps the lines of earlier runs, and closing the stream at the end of each call
    // flushes the line.
    std::ofstream out(m_strFile, std::ios::app);
    out << line << '\n';
    if (!out && !m_bWriteFailed) {
        m_bWriteFailed = true;  // said once; the events are still kept in memory
        engine::Log::Warning("# analytics : cannot write {}", m_strFile);
    }
}

void LocalAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    m_events.push_back({name, parameters});
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [key, value] : parameters) {
        // The visitor keeps the value's own type: the integer 5 is written as 5, the string as
        // "5". A key given twice keeps its last value in the file, while m_events holds both.
        std::visit([&params, &field = key](const auto& v) { params[field] = v; }, value);
    }
    const nlohmann::json line = {
        {"time", engine::Time::WallNow()}, {"event", name}, {"parameters", params}};
    // Replacement characters keep a line valid even for a display name that is not UTF-8.
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

namespace {
// The callers append the result and replace nothing, so a fact set twice appears twice, the later
// value last.
std::string Fact(const std::string& name, const std::string& value) {
    return name + "=" + value;
}
}  // namespace

void LocalAnalytics::CollectionEnabled(bool enabled) {
    m_facts.push_back(Fact("collection", enabled ? "on" : "off"));
}
void LocalAnalytics::UserId(const std::string& id) {
    m_facts.push_back(Fact("user id", id));
}
void LocalAnalytics::UserProperty(const std::string& name, const std::string& value) {
    m_facts.push_back(Fact(name, value));
}
void LocalAnalytics::MinimumSessionSeconds(int seconds) {
    m_facts.push_back(Fact("minimum session", std::to_string(seconds)));
}
void LocalAnalytics::SessionTimeoutSeconds(int seconds) {
    m_facts.push_back(Fact("session timeout", std::to_string(seconds)));
}

}  // namespace platform
