// The server's side of every message a client sends: decoded through the table, checked
// against what the sending connection may do, and carried out (player requests, readiness,
// commands on the objects it owns, and the positions of those objects, passed on to the
// other clients). A refused message gets one log line.
#pragma once

#include <cstdint>
#include <span>

#include "engine/net/MessageCodec.h"

namespace engine::net {

class NetObjectRegistry;
class NetServer;
class NetworkConnection;
class NetworkManager;

class ServerReceiver {
  public:
    ServerReceiver(NetworkManager& manager, const MessageTable& table, NetObjectRegistry& objects,
                   NetServer& server)
        : m_manager(manager), m_table(table), m_objects(objects), m_server(server) {}

    void Receive(NetworkConnection& from, std::span<const std::uint8_t> bytes);

  private:
    void Handle(NetworkConnection& from, const DecodedMessage& message);
    void Command(NetworkConnection& from, const DecodedMessage& message);
    void Transform(NetworkConnection& from, const DecodedMessage& message);

    NetworkManager& m_manager;
    const MessageTable& m_table;
    NetObjectRegistry& m_objects;
    NetServer& m_server;
};

}  // namespace engine::net
