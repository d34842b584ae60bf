/*
 * One thread waits for jobs, runs each with its own HTTP client and passes the answer on. The
 * mutex guards the queue, the stop flag and the pointer to the client; it is let go only while
 * waiting and while a job runs, so Send does not wait for a request.
 */
#include "engine/net/HttpWorker.h"

#include <httplib.h>

namespace engine {

HttpWorker::HttpWorker(MatchmakerEndpoint endpoint, Deliver deliver)
    : m_deliver(std::move(deliver)), m_thread(&HttpWorker::Work, this, std::move(endpoint)) {}

HttpWorker::~HttpWorker() {
    {
        const std::lock_guard lock(m_mutex);
        m_bStopping = true;
        m_jobs.clear();
        // Makes a blocked request return, so that the join is short. A null pointer means the
        // thread has not set up its client yet; it will then see the flag and end.
        if (m_pHttp != nullptr) m_pHttp->stop();
    }
    m_wake.notify_all();
    m_thread.join();
}

void HttpWorker::Send(Job job) {
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void HttpWorker::Work(MatchmakerEndpoint endpoint) {
    httplib::Client http(endpoint.host, endpoint.port);
    http.set_connection_timeout(std::chrono::seconds(2));
    http.set_read_timeout(std::chrono::seconds(5));
    http.set_write_timeout(std::chrono::seconds(5));
    // A game asks now and then; an idle connection kept open would hold one of the server's
    // threads for nothing.
    http.set_keep_alive(false);
    http.set_tcp_nodelay(true);
    std::unique_lock lock(m_mutex);
    m_pHttp = &http;
    while (true) {
        m_wake.wait(lock, [this] { return m_bStopping || !m_jobs.empty(); });
        if (m_bStopping) break;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        Answer answer = job(http);
        lock.lock();
        // Checked again under the lock, as the destructor may have begun while the job ran; its
        // answer is then dropped.
        if (!m_bStopping) m_deliver(std::move(answer));
    }
    m_pHttp = nullptr;
}

}  // namespace engine
