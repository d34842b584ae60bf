/*
 * Gathers whole-number settings from the listed JSON files into a new map and swaps it in at the
 * next drain, so GetInt answers from the old values until ActionUpdated is raised.
 */
#include "platform/LocalRemoteSettings.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform {

void LocalRemoteSettings::ReadFile(const std::string& file,
                                   std::map<std::string, int>& values) const {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    std::ifstream in(file);
    // The false turns exceptions off: broken text gives a discarded value, tested below.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("# remote settings {} is not a JSON object; ignored", file);
        return;
    }
    for (const auto& [key, value] : root.items()) {
        // Fractions, booleans and strings are refused, and so is 2147483648, one above the largest
        // int.
        if (!value.is_number_integer() ||
            value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
            value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
            engine::Log::Error("# remote settings {} : \"{}\" is not a whole number; ignored", file,
                               key);
            continue;
        }
        values[key] = value.get<int>();
    }
}

void LocalRemoteSettings::Fetch() {
    ++m_nFetches;
    std::map<std::string, int> values;
    for (const std::string& file : m_files) ReadFile(file, values);
    m_dispatcher.Post([this, values = std::move(values)]() mutable {
        // The map is replaced as a whole, so a key no longer in any file falls back to the
        // caller's default.
        m_values = std::move(values);
        ActionUpdated();
    });
}

int LocalRemoteSettings::GetInt(const std::string& key, int defaultValue) const {
    const auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

}  // namespace platform
