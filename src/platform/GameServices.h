// The platform's game services as the game uses them: the local player's sign-in, opening
// leaderboards by id and reporting scores. Completions arrive on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Leaderboard.h"

namespace platform {

struct LocalUser {
    bool signedIn = false;
    std::string id;
    std::string displayName;
};

using Completion = std::function<void(bool success, std::string error)>;

class GameServices {
  public:
    virtual ~GameServices() = default;
    virtual bool IsAvailable() const = 0;
    virtual const LocalUser& User() const = 0;
    virtual void Authenticate(Completion done) = 0;
    // Nothing when the services know no board of that id.
    virtual std::unique_ptr<Leaderboard> CreateLeaderboard(const std::string& id) = 0;
    virtual void ReportScore(const std::string& id, std::int64_t value, Completion done) = 0;
    // Whether a failed sign-in may work when tried again later (a server out of reach),
    // rather than being the answer for the whole run.
    virtual bool RetriesSignIn() const { return false; }
};

}  // namespace platform
