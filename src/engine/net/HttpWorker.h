// Runs the requests to one HTTP service on a thread of its own, one at a time in the order
// they were sent, and hands what each gives back to its owner. Destroying the worker cuts off
// the request in flight and drops those waiting; once that has begun, nothing more is handed
// back.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/net/MatchmakerEndpoint.h"

namespace httplib {
class Client;
}

namespace engine {

class HttpWorker {
  public:
    // What a request gives back, for the owner to run where it sees fit.
    using Answer = std::function<void()>;
    // Runs on the worker with its HTTP client.
    using Job = std::function<Answer(httplib::Client&)>;
    // Takes each answer, on the worker thread, under the worker's lock: it must not call
    // back into the worker.
    using Deliver = std::function<void(Answer)>;

    HttpWorker(MatchmakerEndpoint endpoint, Deliver deliver);
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Send(Job job);

  private:
    void Work(MatchmakerEndpoint endpoint);

    Deliver m_deliver;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_bStopping = false;
    httplib::Client* m_pHttp = nullptr;  // the worker's, while it runs; to cut off a request
    std::thread m_thread;
};

}  // namespace engine
