// tekko-server's HTTP endpoints for the game services, on a store of players and boards:
//
//   POST /services/signin                      {"userId", "name"} -> {"playerId", "token"};
//                                              an id seen before needs its current token
//   GET  /services/boards                      {"boards": [{"id", "higherIsBetter", "min",
//                                              "max"}]}
//   GET  /services/boards/ID/scores?scope=all|week&from=R&size=N
//                                              {"week", "scores": [{"rank", "value",
//                                              "playerId", "name"}]}; a short page is the end
//   GET  /services/boards/ID/players/PLAYER?scope=all|week
//                                              {"week", "entry": {...} or null}
//   POST /services/boards/ID/scores            {"playerId", "value"}, the player's token ->
//                                              {"kept", "rank"}
//
// Tokens come as "Authorization: Bearer TOKEN". A report without one is answered 401; a
// token that is not the player's, 403. Every error is a 4xx or 5xx with {"error": "..."}.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "server/BoardList.h"
#include "server/BoardStore.h"

namespace server {

class BoardServer {
  public:
    // The wall clock the weeks are counted on; tests set their own.
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Routes the endpoints above onto http.
    BoardServer(BoardStore& store, BoardList boards, Clock clock, httplib::Server& http);
    BoardServer(const BoardServer&) = delete;
    BoardServer& operator=(const BoardServer&) = delete;

  private:
    void Route(httplib::Server& http);
    void SignIn(const httplib::Request& request, httplib::Response& response);
    void Scores(const httplib::Request& request, httplib::Response& response);
    void PlayerEntry(const httplib::Request& request, httplib::Response& response);
    void Report(const httplib::Request& request, httplib::Response& response);
    // The board named by the path's first group; nothing, with the 404 answered, when the
    // list has none of that id.
    const Board* PathBoard(const httplib::Request& request, httplib::Response& response) const;
    // The standing the scope parameter asks for, all time or that week; nothing, with the 400
    // answered, when it is neither "all" (the default) nor "week".
    std::optional<std::int64_t> Period(const httplib::Request& request, httplib::Response& response,
                                       std::int64_t week) const;
    std::int64_t CurrentWeek() const;

    BoardStore& m_store;
    BoardList m_boards;
    Clock m_clock;
};

}  // namespace server
