// The outside services of one run: where the stand-ins keep their files and settings, and
// the managers that talk to them.
#pragma once

#include <string>

#include "app/LaunchOptions.h"
#include "engine/core/Event.h"

namespace engine {
class Engine;
}

// The data folder of the run's player: the user's (or --data's), or a profile's below it.
std::string ProfileDataFolder(const LaunchOptions& options);

class PlatformSetup {
  public:
    PlatformSetup(engine::Engine& engine, const LaunchOptions& options);

    // Creates the run's service managers; after the start scene, so that its managers come
    // first.
    void StartManagers();

  private:
    engine::Subscription m_boards;
};
