/*
 * Runs board servers inside the test process. The constructor parses the board list, opens one
 * store for each server and passes it to Start, which builds the server, binds its port, serves on
 * a thread and returns once the host is running. The destructor stops and joins them, so the
 * servers live as long as the object.
 */
#include "BoardDeployment.h"

#include "server/RedisBoardStore.h"
#include "server/SqliteBoardStore.h"
#include "support/ChildProcess.h"

namespace server_tests {

BoardDeployment::BoardDeployment(StoreKind kind, const nlohmann::json& boards) {
    const auto list = server::BoardList::FromJson(boards, m_strProblem);
    if (!list) return;
    if (kind == StoreKind::Embedded) {
        m_bReady = Start(server::SqliteBoardStore::Open(":memory:", m_strProblem), *list);
        return;
    }
    m_redis = std::make_unique<LocalRedis>();
    if (!m_redis->Ready()) {
        m_strProblem = m_redis->Problem();
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (!Start(server::RedisBoardStore::Open("127.0.0.1", m_redis->Port(), m_strProblem),
                   *list)) {
            return;
        }
    }
    m_bReady = true;
}

BoardDeployment::~BoardDeployment() {
    // A server enters m_servers only after its port is bound and gets its thread right after, so
    // join has a thread to wait for even when Start gave up waiting.
    for (const auto& server : m_servers) {
        server->host.Stop();
        server->thread.join();
    }
}

bool BoardDeployment::Start(std::unique_ptr<server::BoardStore> store,
                            const server::BoardList& boards) {
    if (!store) return false;
    auto server = std::make_unique<Server>();
    server->store = std::move(store);
    server->boards = std::make_unique<server::BoardServer>(
        *server->store, boards, [this] { return m_now.load(); }, server->host.Http());
    server->port = server->host.BindAnyPort("127.0.0.1");
    if (server->port < 0) {
        m_strProblem = "no free loopback port";
        return false;
    }
    // The vector holds pointers, so the reference captured by the thread stays valid when a second
    // server is added.
    Server& started = *m_servers.emplace_back(std::move(server));
    started.thread = std::thread([&started] { started.host.Run(); });
    // A stop asked before the host serves would be lost.
    if (!testing_support::Eventually([&] { return started.host.Http().is_running(); }, 5.0)) {
        m_strProblem = "the board server did not start";
        return false;
    }
    return true;
}

}  // namespace server_tests
