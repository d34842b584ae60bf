// tekko-server's HTTP endpoints for matchmaking, on a store of matches:
//
//   GET    /matches?name=N&page=P&size=S  the open matches of that name (S 1..50)
//   POST   /matches                       {"name", "size", "advertise", "hostAddress",
//                                          "hostPort"} -> 201 {"id", "nodeId", "token",
//                                          "expireSeconds"}
//   POST   /matches/ID/nodes              join -> {"id", "nodeId", "token", "hostAddress",
//                                          "hostPort"}; 409 when full, 404 when unlisted or gone
//   DELETE /matches/ID/nodes/NODE         drop a node: the host's token drops any joiner, a
//                                          joiner's token only its own node
//   PUT    /matches/ID/listed             {"listed": bool}, host's token
//   POST   /matches/ID/refresh            host's token; starts the expiry time again
//   DELETE /matches/ID                    host's token
//
// Tokens come as "Authorization: Bearer TOKEN"; a missing or wrong one is answered 403.
// Every error is a 4xx or 5xx with {"error": "..."}.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <optional>
#include <string>

#include "server/MatchStore.h"

namespace server {

class MatchServer {
  public:
    // Routes the endpoints above onto http.
    MatchServer(MatchStore& store, int expireSeconds, httplib::Server& http);
    MatchServer(const MatchServer&) = delete;
    MatchServer& operator=(const MatchServer&) = delete;

  private:
    void Route(httplib::Server& http);
    void List(const httplib::Request& request, httplib::Response& response);
    void Create(const httplib::Request& request, httplib::Response& response);
    void Join(const httplib::Request& request, httplib::Response& response);
    void DropNode(const httplib::Request& request, httplib::Response& response);
    void SetListed(const httplib::Request& request, httplib::Response& response);
    void Refresh(const httplib::Request& request, httplib::Response& response);
    void Destroy(const httplib::Request& request, httplib::Response& response);
    // The match's tokens when the request's token is the host's (or, with bNodeMayAsk, the
    // node's); otherwise nothing, with the 403 or 404 answered.
    std::optional<MatchAccess> Authorize(const httplib::Request& request,
                                         httplib::Response& response, std::uint64_t id,
                                         std::uint64_t node, bool bNodeMayAsk);
    // Answers a store's result: the body on Done, else the matching error.
    void Answer(httplib::Response& response, StoreStatus status, const std::string& body);

    MatchStore& m_store;
    int m_nExpireSeconds;
};

}  // namespace server
