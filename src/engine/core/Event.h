// Multicast event: handlers subscribe with a token and are called in subscription order.
// Raising an event with no handler does nothing; handlers may subscribe or unsubscribe
// (themselves or others) while it is being raised.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler) {
        const SubscriptionId id = ++m_nextId;
        m_handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }

    void Unsubscribe(SubscriptionId id) {
        std::erase_if(m_handlers, [id](const Entry& e) { return e.id == id; });
    }

    void Clear() { m_handlers.clear(); }
    bool Empty() const { return m_handlers.empty(); }
    std::size_t Count() const { return m_handlers.size(); }

    void Invoke(Args... args) const {
        // A snapshot, so that changes made by handlers apply from the next raise on;
        // a handler removed meanwhile is skipped.
        const std::vector<Entry> snapshot = m_handlers;
        for (const Entry& e : snapshot) {
            if (IsSubscribed(e.id)) (*e.handler)(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    struct Entry {
        SubscriptionId id;
        std::shared_ptr<Handler> handler;
    };

    bool IsSubscribed(SubscriptionId id) const {
        for (const Entry& e : m_handlers) {
            if (e.id == id) return true;
        }
        return false;
    }

    std::vector<Entry> m_handlers;
    SubscriptionId m_nextId = 0;
};

// Owns one subscription and ends it when destroyed or reset; the event must outlive it.
class Subscription {
  public:
    Subscription() = default;
    template <class... Args, class F>
    Subscription(Event<Args...>& event, F&& handler)
        : m_cancel([&event, id = event.Subscribe(std::forward<F>(handler))] {
              event.Unsubscribe(id);
          }) {}
    Subscription(Subscription&& o) noexcept : m_cancel(std::exchange(o.m_cancel, {})) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            m_cancel = std::exchange(o.m_cancel, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (m_cancel) std::exchange(m_cancel, {})();
    }
    bool Active() const { return static_cast<bool>(m_cancel); }

  private:
    std::function<void()> m_cancel;
};

}  // namespace engine
