// Where tekko-server keeps its matches: an embedded SQLite store for one server, or Redis
// for several servers behind one address. A match's nodes are its host (the first node) and
// the peers that joined it; it is open while it is listed and has room, and it is forgotten
// when its host stops refreshing it for the store's expiry time. Every operation may be
// called from any thread; a store that fails answers Failed after logging why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

enum class StoreStatus { Done, Missing, Full, Failed };

struct NewMatch {
    std::uint64_t id = 0;
    std::string name;
    int size = 0;
    bool listed = true;
    std::string hostAddress;
    int hostPort = 0;
    std::uint64_t hostNode = 0;
    std::string hostTokenHash;
};

// A match as the list shows it.
struct MatchSummary {
    std::uint64_t id = 0;
    std::string name;
    int size = 0;
    int nodes = 0;
};

struct JoinResult {
    StoreStatus status = StoreStatus::Failed;
    std::string hostAddress;
    int hostPort = 0;
};

// What a request's token is checked against.
struct MatchAccess {
    StoreStatus status = StoreStatus::Failed;
    std::uint64_t hostNode = 0;
    std::string hostTokenHash;
    std::optional<std::string> nodeTokenHash;  // of the node asked about, if it is in the match
};

class MatchStore {
  public:
    virtual ~MatchStore() = default;

    // The store's name for the start-up line ("sqlite :memory:", "redis 127.0.0.1:6379").
    virtual std::string Describe() const = 0;

    // Failed when a match of that id exists already.
    virtual StoreStatus Create(const NewMatch& match) = 0;
    // The open matches of that name, oldest first; nothing when the store failed.
    virtual std::optional<std::vector<MatchSummary>> List(const std::string& name, int page,
                                                          int pageSize) = 0;
    // Adds the node unless the match is full (Full) or is not listed or gone (Missing); two
    // joins never both take the last place, on one server or several.
    virtual JoinResult Join(std::uint64_t id, std::uint64_t node, const std::string& tokenHash) = 0;
    virtual MatchAccess Access(std::uint64_t id, std::uint64_t node) = 0;
    virtual StoreStatus DropNode(std::uint64_t id, std::uint64_t node) = 0;
    virtual StoreStatus SetListed(std::uint64_t id, bool listed) = 0;
    virtual StoreStatus Destroy(std::uint64_t id) = 0;
    // Starts the match's expiry time again.
    virtual StoreStatus Refresh(std::uint64_t id) = 0;
};

}  // namespace server
