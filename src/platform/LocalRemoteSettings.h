// Remote settings kept on this machine: the values of a default file delivered with the game,
// overridden key by key by remote.json in the user's config folder. A fetch reads both files
// again and raises the update at the next frame. A malformed file is reported and ignored,
// keeping the values it would have overridden.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/MainThreadDispatcher.h"
#include "platform/RemoteSettings.h"

namespace platform {

class LocalRemoteSettings final : public RemoteSettings {
  public:
    LocalRemoteSettings(std::vector<std::string> files, MainThreadDispatcher& dispatcher)
        : m_files(std::move(files)), m_dispatcher(dispatcher) {}

    void Fetch() override;
    int GetInt(const std::string& key, int defaultValue) const override;

    int Fetches() const { return m_nFetches; }

  private:
    void ReadFile(const std::string& file, std::map<std::string, int>& values) const;

    std::vector<std::string> m_files;  // later files override earlier ones
    MainThreadDispatcher& m_dispatcher;
    std::map<std::string, int> m_values;
    int m_nFetches = 0;
};

}  // namespace platform
