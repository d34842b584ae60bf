// Hands work to the main thread: any thread may post, and the frame loop runs what was posted
// at the start of each frame, in posting order. Work can also wait a number of frames, which
// is how the stand-ins make a service answer later rather than at once.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Engine.h"

namespace platform {

class MainThreadDispatcher final : public engine::EngineSystem {
  public:
    using Work = std::function<void()>;

    // Thread-safe. The work runs on the main thread at the next drain (delayFrames = 0) or
    // that many drains later.
    void Post(Work work, int delayFrames = 0);
    // Runs the work that is due; work posted meanwhile waits for the next drain.
    void Drain();
    // Work waiting, due or not.
    std::size_t Pending() const;

    void BeginFrame() override { Drain(); }

  private:
    struct Item {
        Work work;
        int delayFrames;
    };
    mutable std::mutex m_mutex;
    std::vector<Item> m_items;
};

}  // namespace platform
