// The game's side of the matchmaking service (tekko-server): lists, creates and joins
// matches, and drops, lists, unlists, refreshes or destroys the one this peer is in. The
// requests go out on a thread of the client's own; their callbacks run on the main thread,
// between frames, when the frame loop calls BeginFrame. While it holds a match it created, it
// refreshes it every refresh interval, so that the service keeps it. The match's token stays
// inside and is never logged.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/HttpWorker.h"
#include "engine/net/MatchmakerEndpoint.h"

namespace engine {

// A match as the service lists it.
struct MatchListing {
    std::uint64_t networkId = 0;
    std::string name;
    int size = 0;         // the most nodes it takes
    int currentSize = 0;  // the nodes it has
};

// The match this peer created or joined.
struct MatchInfo {
    std::uint64_t networkId = 0;
    std::uint64_t nodeId = 0;  // this peer's node in it
    std::string hostAddress;   // where the game's host listens
    int hostPort = 0;
    bool isHost = false;
};

class MatchmakerClient final : public EngineSystem {
  public:
    using ListCallback = std::function<void(bool success, const std::vector<MatchListing>&)>;
    using MatchCallback = std::function<void(bool success, const MatchInfo&)>;
    using DoneCallback = std::function<void(bool success)>;

    static constexpr std::chrono::milliseconds kRefreshInterval{10'000};

    MatchmakerClient() = default;
    ~MatchmakerClient() override;
    MatchmakerClient(const MatchmakerClient&) = delete;
    MatchmakerClient& operator=(const MatchmakerClient&) = delete;

    // Starts sending requests to the endpoint; a running client is stopped first.
    void Start(const MatchmakerEndpoint& endpoint,
               std::chrono::milliseconds refreshInterval = kRefreshInterval);
    // Drops the requests not yet answered with their callbacks, and forgets the match. A
    // request in flight is cut off.
    void Stop();
    bool IsRunning() const { return m_worker != nullptr; }

    // Every callback runs once, on the main thread; a request made while the client is not
    // running, or one that acts on the match while there is none, answers false.
    void ListMatches(int page, int pageSize, const std::string& nameFilter, ListCallback done);
    void CreateMatch(const std::string& name, int size, bool advertise,
                     const std::string& hostAddress, int hostPort, MatchCallback done);
    void JoinMatch(std::uint64_t networkId, MatchCallback done);
    // Takes this peer's node out of its match and forgets the match.
    void DropConnection(DoneCallback done);
    // The host shows or hides its match in the list.
    void SetMatchListed(bool listed, DoneCallback done);
    void RefreshMatch(DoneCallback done);
    // The host ends its match and forgets it.
    void DestroyMatch(DoneCallback done);

    const std::optional<MatchInfo>& CurrentMatch() const { return m_match; }

    // Delivers the answers that have come, then sends a refresh when one is due.
    void BeginFrame() override;

  private:
    // Queues the job, whose answer runs on the main thread, or (without one, or when not
    // running) the refusal for the next frame.
    void Send(HttpWorker::Job job, std::function<void()> refused);
    // A create or a join: the answer makes the match this peer's, over what is known of it.
    void SendForMatch(std::string path, std::string body, MatchInfo known, MatchCallback done);
    // A request about the current match, made with its token.
    void SendOnMatch(std::string method, std::string path, std::string body, DoneCallback done,
                     std::function<void()> onSuccess);

    std::mutex m_mutex;
    std::vector<std::function<void()>> m_answers;  // under the mutex
    std::unique_ptr<HttpWorker> m_worker;

    // Main thread only.
    int m_nStops = 0;  // tells answers delivered after a Stop from those before
    std::optional<MatchInfo> m_match;
    std::string m_strToken;
    std::chrono::milliseconds m_refreshInterval = kRefreshInterval;
    std::chrono::steady_clock::time_point m_nextRefresh;
};

}  // namespace engine
