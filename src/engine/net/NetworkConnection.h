// One client as the server sees it (or, on a client, the server): its id, whether its scene
// is loaded (ready), its player object, the objects it has been sent, and what it sent that
// waits to be handled.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

typedef struct _ENetPeer ENetPeer;

namespace engine::net {

class NetworkConnection {
  public:
    NetworkConnection(int id, ENetPeer* peer, bool bLocal)
        : m_id(id), m_peer(peer), m_bLocal(bLocal) {}

    int Id() const { return m_id; }
    // How log lines name it.
    std::string Cid() const { return "cid(" + std::to_string(m_id) + ")"; }
    void Id(int id) { m_id = id; }
    // The host's own client talks to its server in-process, without a peer.
    bool IsLocal() const { return m_bLocal; }
    ENetPeer* Peer() const { return m_peer; }
    void Peer(ENetPeer* peer) { m_peer = peer; }
    bool IsReady() const { return m_bReady; }
    void IsReady(bool bReady) { m_bReady = bReady; }
    GameObject* PlayerObject() const { return m_player.Get(); }
    void PlayerObject(GameObject* player) { m_player = player; }

    // Server side: net ids this client has been sent a spawn for.
    std::unordered_set<std::uint32_t>& Visible() { return m_visible; }
    std::deque<std::vector<std::uint8_t>>& Inbox() { return m_inbox; }

  private:
    int m_id;
    ENetPeer* m_peer;
    bool m_bLocal;
    bool m_bReady = false;
    Ref<GameObject> m_player;
    std::unordered_set<std::uint32_t> m_visible;
    std::deque<std::vector<std::uint8_t>> m_inbox;
};

}  // namespace engine::net
