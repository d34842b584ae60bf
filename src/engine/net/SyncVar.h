// A synchronised field of a NetworkBehaviour. The server's changes mark its dirty bit and
// reach every client in the next delta. A change hook, when set, is called with the new value
// in place of storing it (the hook stores it with Set): on a pure client when a delta carries
// the field, on the host when the server sets it. The state a spawn arrives with runs no hook.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/net/NetValue.h"

namespace engine::net {

class NetworkBehaviour;

// What the behaviour needs of a field, whatever its type.
class SyncSlot {
  public:
    virtual ~SyncSlot() = default;
    virtual NetValue Value() const = 0;
    // From the wire: initial state stores, a delta goes through the hook.
    virtual void Receive(const NetValue& value, bool bInitial) = 0;
};

void MarkSyncDirty(NetworkBehaviour& owner, const SyncSlot& slot);
bool SyncHookRunsOnSet(const NetworkBehaviour& owner);
void RegisterSyncSlot(NetworkBehaviour& owner, SyncSlot& slot);

template <class T>
class SyncVar final : public SyncSlot {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string>);
    using Wire = std::conditional_t<std::is_same_v<T, int>, std::int32_t, T>;

  public:
    // Fields register in declaration order: the first has dirty bit 1, the next 2, and so on.
    SyncVar(NetworkBehaviour& owner, T initial) : m_owner(owner), m_value(std::move(initial)) {
        RegisterSyncSlot(owner, *this);
    }
    SyncVar(const SyncVar&) = delete;
    SyncVar& operator=(const SyncVar&) = delete;

    const T& Get() const { return m_value; }
    operator const T&() const { return m_value; }  // NOLINT: reads as the field

    void Hook(std::function<void(const T&)> hook) { m_hook = std::move(hook); }

    void Set(const T& value) {
        if (m_hook && !m_bInHook && SyncHookRunsOnSet(m_owner)) {
            RunHook(value);
            return;
        }
        if (value == m_value) return;
        m_value = value;
        MarkSyncDirty(m_owner, *this);
    }

    NetValue Value() const override { return static_cast<Wire>(m_value); }
    void Receive(const NetValue& value, bool bInitial) override {
        const T received = static_cast<T>(std::get<Wire>(value));
        if (!bInitial && m_hook && !m_bInHook)
            RunHook(received);
        else
            m_value = received;
    }

  private:
    void RunHook(const T& value) {
        m_bInHook = true;
        m_hook(value);
        m_bInHook = false;
    }

    NetworkBehaviour& m_owner;
    T m_value;
    std::function<void(const T&)> m_hook;
    bool m_bInHook = false;
};

}  // namespace engine::net
