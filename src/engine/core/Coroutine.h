// Resumable sequences as C++20 coroutines. A sequence is started on a component and is
// resumed by the engine once a frame, after Update, when the thing it awaits is ready:
//
//   Coroutine coStartRace() {
//       co_await WaitForSeconds(3.0f);
//       co_await WaitFrames(1);
//       co_await coCountDown();  // runs a nested sequence to its end
//   }
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

struct TimeState;

struct WaitForSeconds {
    float seconds;  // game time
};
struct WaitForSecondsRealtime {
    float seconds;  // wall-clock time
};
struct WaitFrames {
    int frames = 1;
};
struct WaitUntil {
    std::function<bool()> condition;
};

class Coroutine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Wait {
        enum class Kind { None, GameTime, RealTime, Frame, Until };
        Kind kind = Kind::None;
        double until = 0.0;
        int frame = 0;
        std::function<bool()> condition;
    };

    struct promise_type {
        Wait wait;
        Handle child;

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        ~promise_type() {
            if (child) child.destroy();
        }

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitFrames w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(Coroutine&& nested);
    };

    Coroutine() = default;
    Coroutine(Coroutine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }

    // Resumes the sequence (or the nested one it waits on) if what it awaits is ready.
    // Returns true once it has finished.
    bool Step(const TimeState& now);

  private:
    explicit Coroutine(Handle h) : m_handle(h) {}
    static bool Ready(const Wait& wait, const TimeState& now);
    static bool StepHandle(Handle h, const TimeState& now);
    void Destroy() {
        if (m_handle) std::exchange(m_handle, {}).destroy();
    }

    Handle m_handle;
};

using CoroutineId = std::uint64_t;

// The sequences running on one component. Stopping is safe from inside a sequence: the
// stopped frames are freed once no sequence of this runner is being resumed.
class CoroutineRunner {
  public:
    CoroutineId Start(Coroutine coroutine, const TimeState& now);
    void Stop(CoroutineId id);
    void StopAll();
    void ResumeAll(const TimeState& now);
    bool Empty() const { return m_entries.empty(); }
    std::size_t Count() const;

  private:
    struct Entry {
        CoroutineId id;
        Coroutine coroutine;
        bool stopped = false;
    };
    void StepEntry(Entry& entry, const TimeState& now);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> m_entries;
    CoroutineId m_nextId = 0;
    int m_depth = 0;
};

}  // namespace engine
