// The client's side of every message the server sends: decoded through the table, checked
// against this peer's objects and templates, and carried out (the welcome, spawns and
// destroys, field deltas, scene changes, RPCs and positions). A refused message gets one log
// line and changes nothing.
#pragma once

#include <cstdint>
#include <span>

#include "engine/net/MessageCodec.h"

namespace engine::net {

class NetClient;
class NetObjectRegistry;
class NetSceneChange;
class NetworkManager;

class ClientReceiver {
  public:
    ClientReceiver(NetworkManager& manager, const MessageTable& table, NetObjectRegistry& objects,
                   NetClient& client, NetSceneChange& sceneChange)
        : m_manager(manager),
          m_table(table),
          m_objects(objects),
          m_client(client),
          m_sceneChange(sceneChange) {}

    void Receive(std::span<const std::uint8_t> bytes);

  private:
    void Handle(const DecodedMessage& message, std::span<const std::uint8_t> bytes);
    void Welcome(const DecodedMessage& message);
    void Spawn(const DecodedMessage& message, std::span<const std::uint8_t> bytes);
    void Fields(const DecodedMessage& message, std::span<const std::uint8_t> bytes);
    void Destroy(const DecodedMessage& message);
    void SceneChange(const DecodedMessage& message);
    void Rpc(const DecodedMessage& message);
    void Transform(const DecodedMessage& message);

    NetworkManager& m_manager;
    const MessageTable& m_table;
    NetObjectRegistry& m_objects;
    NetClient& m_client;
    NetSceneChange& m_sceneChange;
};

}  // namespace engine::net
