/*
 * Brings up one or two tekko-server processes for a test and offers a helper that sends one HTTP
 * request. The constructor builds a single option list; with Redis it first starts a LocalRedis
 * and adds its port, so both servers work on the same data. Start() then launches each server and
 * checks /health through Call(), and the first failure stores a message and leaves Ready() false.
 */
#include "MatchDeployment.h"

namespace server_tests {

MatchDeployment::MatchDeployment(StoreKind kind, int expireSeconds) {
    std::vector<std::string> options{"--expire-seconds", std::to_string(expireSeconds), "--threads",
                                     "4"};
    int nServers = 1;
    if (kind == StoreKind::Redis) {
        m_redis = std::make_unique<LocalRedis>();
        if (!m_redis->Ready()) {
            m_strProblem = m_redis->Problem();
            // m_ports is still empty here, so EntryPort() and OtherPort() may only be called once
            // Ready() has returned true.
            return;
        }
        options.insert(options.end(), {"--redis", "127.0.0.1:" + std::to_string(m_redis->Port())});
        nServers = 2;
    }
    for (int i = 0; i < nServers; ++i) {
        if (!Start(options)) return;
    }
    m_bReady = true;
}

bool MatchDeployment::Start(const std::vector<std::string>& options) {
    const auto& server =
        m_servers.emplace_back(std::make_unique<testing_support::TekkoServer>(options));
    m_ports.push_back(server->Port());
    if (!server->Ready() || Call(server->Port(), "GET", "/health").status != 200) {
        m_strProblem = "tekko-server did not answer on port " + std::to_string(server->Port());
        return false;
    }
    return true;
}

std::vector<testing_support::ChildProcess*> MatchDeployment::Servers() {
    std::vector<testing_support::ChildProcess*> servers;
    for (const auto& server : m_servers) servers.push_back(&server->Process());
    return servers;
}

Answer Call(int port, const std::string& method, const std::string& path, const std::string& body,
            const std::string& token) {
    httplib::Client http("127.0.0.1", port);
    http.set_connection_timeout(std::chrono::seconds(2));
    http.set_read_timeout(std::chrono::seconds(5));
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    const char* kType = "application/json";
    // A method not named in this chain goes out as OPTIONS.
    httplib::Result result = method == "GET"      ? http.Get(path, headers)
                             : method == "POST"   ? http.Post(path, headers, body, kType)
                             : method == "PUT"    ? http.Put(path, headers, body, kType)
                             : method == "PATCH"  ? http.Patch(path, headers, body, kType)
                             : method == "DELETE" ? http.Delete(path, headers, body, kType)
                                                  : http.Options(path, headers);
    Answer answer;
    // With no response at all, such as a refused connection or a timeout, status stays 0, which
    // matches no HTTP status a test expects.
    if (!result) return answer;
    answer.status = result->status;
    // The false turns parse exceptions off; bad JSON comes back as a discarded value, which the
    // next step makes null.
    answer.body = nlohmann::json::parse(result->body, nullptr, false);
    if (answer.body.is_discarded()) answer.body = nullptr;
    return answer;
}

}  // namespace server_tests
