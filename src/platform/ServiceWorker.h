// Runs the requests of one remote service on a thread of its own, one at a time in order;
// what each request gives back runs on the main thread through the dispatcher. Closing cuts
// off the request in flight and drops those waiting.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/net/MatchmakerEndpoint.h"
#include "platform/MainThreadDispatcher.h"

namespace httplib {
class Client;
}

namespace platform {

class ServiceWorker {
  public:
    // Runs on the worker with its HTTP client; what it returns is posted to the main thread.
    using Job = std::function<MainThreadDispatcher::Work(httplib::Client&)>;

    ServiceWorker(engine::MatchmakerEndpoint endpoint, MainThreadDispatcher& dispatcher);
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    void Send(Job job);

  private:
    void Work(engine::MatchmakerEndpoint endpoint);

    MainThreadDispatcher& m_dispatcher;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_bStopping = false;
    httplib::Client* m_pHttp = nullptr;  // the worker's, while it runs; to cut off a request
    std::thread m_worker;
};

}  // namespace platform
