/*
 * Checks that destroying an HttpWorker while its request is still unanswered returns quickly,
 * delivers nothing and never runs the request queued behind it. A loopback server on its own
 * thread holds the request open on a condition variable; the test waits until the server has seen
 * it, then destroys the worker and times that.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/net/HttpWorker.h"
#include "support/ChildProcess.h"

namespace {

using engine::HttpWorker;

// A server of the test's own whose one page answers only once released, or after ten seconds.
class HeldServer {
  public:
    HeldServer() {
        m_server.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_mutex);
            m_bArrived = true;
            // The wait gives up the mutex, so Arrived() can read its flag while the request is
            // held.
            m_release.wait_for(lock, std::chrono::seconds(10), [this] { return m_bReleased; });
            res.set_content("{}", "application/json");
        });
        m_nPort = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // A stop before the thread runs would be missed.
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HeldServer() {
        {
            const std::lock_guard lock(m_mutex);
            m_bReleased = true;
        }
        // The handler has to be let go before the join: the listening thread ends only after its
        // running handlers have returned.
        m_release.notify_all();
        m_server.stop();
        m_thread.join();
    }

    int Port() const { return m_nPort; }
    bool Arrived() {
        const std::lock_guard lock(m_mutex);
        return m_bArrived;
    }

  private:
    httplib::Server m_server;
    std::mutex m_mutex;
    std::condition_variable m_release;
    bool m_bArrived = false;
    bool m_bReleased = false;
    int m_nPort = 0;
    std::thread m_thread;
};

TEST(HttpWorkerTest, DestroyedWithARequestInFlightCutsItOffAndHandsNothingBack) {
    HeldServer server;
    // Declared before the worker because its callbacks refer to them, and atomic because those may
    // run off the test's thread.
    std::atomic<int> nDelivered{0};
    std::atomic<bool> bWaitingRan{false};
    auto worker =
        std::make_unique<HttpWorker>(engine::MatchmakerEndpoint{"127.0.0.1", server.Port()},
                                     [&nDelivered](HttpWorker::Answer) { ++nDelivered; });
    worker->Send([](httplib::Client& http) -> HttpWorker::Answer {
        http.Get("/held");
        return [] {};
    });
    worker->Send([&bWaitingRan](httplib::Client&) -> HttpWorker::Answer {
        bWaitingRan = true;
        return [] {};
    });
    // Without this wait the worker could be destroyed with the first request still queued, and
    // nothing would be cut off.
    ASSERT_TRUE(testing_support::Eventually([&] { return server.Arrived(); }, 5.0));

    const auto start = std::chrono::steady_clock::now();
    worker.reset();
    // Well short of the read timeout the request would otherwise wait out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(nDelivered, 0);
    EXPECT_FALSE(bWaitingRan) << "the request waiting behind it is dropped";
}

}  // namespace
