// The remote-settings service: integer values by key, and an update event raised on the main
// thread each time a fresh set of values has arrived.
#pragma once

#include <string>

#include "engine/core/Event.h"

namespace platform {

class RemoteSettings {
  public:
    virtual ~RemoteSettings() = default;
    engine::Event<> ActionUpdated;

    // Asks for the current values; ActionUpdated follows when they are in.
    virtual void Fetch() = 0;
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
};

}  // namespace platform
