/*
 * Queues work under a mutex and runs what is due in posting order, counting down the waiting items
 * once per drain.
 */
#include "platform/MainThreadDispatcher.h"

#include <utility>

namespace platform {

void MainThreadDispatcher::Post(Work work, int delayFrames) {
    std::lock_guard lock(m_mutex);
    m_items.push_back({std::move(work), delayFrames < 0 ? 0 : delayFrames});
}

void MainThreadDispatcher::Drain() {
    std::vector<Work> due;
    {
        std::lock_guard lock(m_mutex);
        std::vector<Item> waiting;
        for (Item& item : m_items) {
            if (item.delayFrames == 0) {
                due.push_back(std::move(item.work));
            } else {
                // A delay of 2 becomes 1 at the first drain and 0 at the second, and the work runs
                // at the third.
                --item.delayFrames;
                waiting.push_back(std::move(item));
            }
        }
        // Both lists keep the posting order of their items.
        m_items = std::move(waiting);
    }
    // Outside the lock: the work may post more.
    for (Work& work : due) work();
}

std::size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_items.size();
}

}  // namespace platform
