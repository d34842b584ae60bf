// The one HTTP server of tekko-server, which matchmaking and the game services both route
// onto: its limits, its threads, GET /health and the JSON shape of the errors httplib
// answers itself (unknown paths, oversize bodies).
#pragma once

#include <httplib.h>

#include <cstddef>
#include <string>

namespace server {

class ServiceHost {
  public:
    // Bodies above this are refused unread; every request of ours fits in a fraction of it.
    static constexpr std::size_t kMaxBodyBytes = 4096;

    explicit ServiceHost(int threads);
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    httplib::Server& Http() { return m_http; }
    // False (logged) when the address cannot be taken.
    bool Bind(const std::string& host, int port);
    // Takes a free port on host: the port, or -1 (logged) when none could be taken.
    int BindAnyPort(const std::string& host);
    // Serves until Stop; false when serving failed.
    bool Run();
    // From any thread; Run returns once the requests being served have been answered.
    void Stop() { m_http.stop(); }

  private:
    httplib::Server m_http;
};

}  // namespace server
