// One leaderboard opened on the game services: a page size, a time scope, and page loads
// whose completion arrives later on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class TimeScope { AllTime = 0, Week = 1 };

struct ScoreEntry {
    int rank = 0;  // from 1
    std::int64_t value = 0;
    std::string playerId;
    std::string displayName;
};

// A board as the services side sets it up: its id and which way its values rank.
struct BoardOrder {
    std::string id;
    bool higherIsBetter = false;
};

// scores: the page, or nothing when the load failed (then error says why); localUser: the
// signed-in player's entry, or nothing when the player has no score on the board.
using ScoresLoaded = std::function<void(std::optional<std::vector<ScoreEntry>> scores,
                                        std::optional<ScoreEntry> localUser, std::string error)>;

class Leaderboard {
  public:
    virtual ~Leaderboard() = default;
    virtual const std::string& Id() const = 0;
    virtual void PageSize(int count) = 0;
    virtual void Scope(TimeScope scope) = 0;
    // The first page; the next page continues after the last one loaded.
    virtual void LoadTopScores(ScoresLoaded done) = 0;
    virtual void LoadNextScores(ScoresLoaded done) = 0;
};

}  // namespace platform
