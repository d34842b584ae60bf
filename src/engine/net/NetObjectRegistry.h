// The networked objects of this peer by net id, and their state as the wire carries it: the
// server numbers and checks what it spawns and encodes spawns and field deltas; a client
// builds the copies that spawns describe and stores the fields that arrive.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/net/MessageCodec.h"
#include "engine/net/NetSettings.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"

namespace engine::net {

class NetworkBehaviour;

class NetObjectRegistry {
  public:
    NetObjectRegistry(const MessageTable& table, const NetSettings& settings)
        : m_table(table), m_settings(settings) {}

    std::size_t Count() const { return m_objects.size(); }
    NetworkIdentity* Find(std::uint32_t netId) const;
    bool Contains(std::uint32_t netId) const { return m_objects.contains(netId); }
    // As many objects are alive as the settings allow on one peer.
    bool IsFull() const { return m_objects.size() >= m_settings.maxObjects; }
    // The objects still alive, in the registry's order.
    std::vector<NetworkIdentity*> All() const;
    // Forgets the object unless another holds its id; false then.
    bool Forget(NetworkIdentity& identity);
    void Clear();
    // A pure client's copies, destroyed with their client.
    void DestroyAll();

    // Templates the server may spawn on clients, besides the player template.
    void RegisterSpawnable(std::string templateName) {
        m_spawnables.insert(std::move(templateName));
    }
    bool IsSpawnable(const std::string& templateName) const {
        return m_spawnables.contains(templateName);
    }

    // Server: gives the object its net id and owner; 0, with an error line, when it cannot be
    // spawned. Its spawn waits in TakeUnsentSpawns.
    std::uint32_t Register(GameObject& object, const std::string& templateName, int owner);
    void MarkLocalPlayer(NetworkIdentity& identity) { identity.m_bLocalPlayer = true; }
    std::vector<std::uint32_t> TakeUnsentSpawns();
    void ClearUnsentSpawns() { m_unsentSpawns.clear(); }
    // The spawn of the object as the connection's client gets it, with every field; empty,
    // with an error line, when a value does not fit.
    std::vector<std::uint8_t> EncodeSpawn(NetworkIdentity& identity,
                                          const NetworkConnection& connection) const;
    // Hands send one delta per behaviour with changed fields, and clears their changes.
    void FlushFields(NetworkIdentity& identity,
                     const std::function<void(std::span<const std::uint8_t>)>& send);

    // Client: builds and registers the copy a spawn message describes; nullptr, with why, when
    // the message is refused.
    GameObject* BuildSpawned(const DecodedMessage& message, std::span<const std::uint8_t> bytes,
                             std::string& why);
    // A delta's values; bInitial stores them without the fields' hooks.
    static void StoreFields(NetworkBehaviour& behaviour, const FieldValues& values, bool bInitial);
    void Erase(std::uint32_t netId) { m_objects.erase(netId); }

  private:
    // Empty when the behaviours' fields are those their classes declare, type for type.
    std::string CheckDeclarations(const NetworkIdentity& identity) const;
    std::string ReadSpawnState(NetworkIdentity& identity, NetReader& reader) const;

    const MessageTable& m_table;
    const NetSettings& m_settings;
    std::unordered_set<std::string> m_spawnables;
    std::unordered_map<std::uint32_t, Ref<NetworkIdentity>> m_objects;
    std::vector<std::uint32_t> m_unsentSpawns;
    std::uint32_t m_nNextNetId = 1;
};

}  // namespace engine::net
