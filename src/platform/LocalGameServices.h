// Game services kept on this machine: every board in one SQLite file (beside the
// preferences), one row per player and board for all time and one per week, so that several
// local profiles make boards with more than one entry. Each board keeps its player's best
// value, smaller or larger being better as the board was registered. Everything asked is
// recorded for tests.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/GameServices.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/PlatformConfig.h"

namespace platform {

class LocalGameServices final : public GameServices {
  public:
    LocalGameServices(const PlatformConfig& config, MainThreadDispatcher& dispatcher);
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    bool IsAvailable() const override;
    const LocalUser& User() const override { return m_user; }
    void Authenticate(Completion done) override;
    std::unique_ptr<Leaderboard> CreateLeaderboard(const std::string& id) override;
    void ReportScore(const std::string& id, std::int64_t value, Completion done) override;

    // What the service side sets up: board ids and their orders, in one commit, all or none
    // (the game registers its whole list at each sign-in). Registering again keeps a board's
    // scores and takes the new order.
    bool RegisterBoards(const std::vector<BoardOrder>& boards);
    bool HasBoard(const std::string& id) const;

    // The board's entries in rank order, for all time or for the current week.
    std::vector<ScoreEntry> Standings(const std::string& id, TimeScope scope) const;
    // One line per request, in order ("sign-in", "open Level_05", "report Level_05 4567658").
    const std::vector<std::string>& Calls() const { return m_calls; }
    // Other local players' scores (id, name and value of each entry), as if each had reported
    // its own: boards with a crowd for trying the game. All or nothing; false when they could
    // not be kept.
    bool PostScores(const std::string& id, const std::vector<ScoreEntry>& entries);
    // The week the wall clock is in, counted from the first after the epoch: the game's
    // weeks, from Sunday 00:00 at UTC-7; never 0.
    static std::int64_t CurrentWeek();

  private:
    friend class LocalLeaderboard;

    void Open(const std::string& file);
    bool CreateSchema();
    void Record(std::string call) { m_calls.push_back(std::move(call)); }
    void Deliver(MainThreadDispatcher::Work work);
    bool IsHigherBetter(const std::string& id, bool& higher) const;
    // Stores the value where it betters the player's; the error, or empty.
    std::string Keep(const std::string& id, const std::string& playerId, std::int64_t value);

    const PlatformConfig& m_config;
    MainThreadDispatcher& m_dispatcher;
    sqlite3* m_db = nullptr;
    LocalUser m_user;
    std::vector<std::string> m_calls;
};

}  // namespace platform
