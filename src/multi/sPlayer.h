// One connected player of a room, made by the server for each connection and replicated to
// every peer; it lives from joining to leaving, across the race scene and back. It carries
// the public profile, the readiness that gates the race, the bet and the player id; through
// it the host sends the course to every client and the server spawns the player's creature.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "multi/SyncManager.h"

class sTekko;

class sPlayer : public engine::net::NetworkBehaviour {
  public:
    static constexpr const char* NET_CLASS = "sPlayer";
    // Raised on the server when a player reports ready in the lobby.
    static inline engine::Event<sPlayer&> ActionPlayerSetReady;

    sPlayer();

    // Synchronised, in this order (dirty bits 1, 2, 4, ...).
    engine::net::SyncVar<std::string> m_strUserName{*this, ""};
    engine::net::SyncVar<int> m_nEquipCharNo{*this, -1};
    engine::net::SyncVar<std::string> m_strCountryCode{*this, "Empty"};
    engine::net::SyncVar<bool> m_bReadyLobby{*this, false};
    engine::net::SyncVar<int> m_nBetGold{*this, 0};
    engine::net::SyncVar<bool> m_Initialized{*this, false};
    engine::net::SyncVar<int> m_PlayerId{*this, 0};

    // Held on the server.
    Match STATUS_READY_GAME = Match::Inactive;

    const std::string& USER_NAME() const { return m_strUserName; }
    int EQUIP_CHAR() const { return m_nEquipCharNo; }
    const std::string& COUNTRY_CODE() const { return m_strCountryCode; }
    bool IS_READY_LOBBY() const { return m_bReadyLobby; }
    int BET_GOLD() const { return m_nBetGold; }
    int PID() const { return m_PlayerId; }
    bool IS_GAME_ENTER() const { return STATUS_READY_GAME == Match::GameEnter; }
    bool IS_GAME_READY() const { return STATUS_READY_GAME == Match::GameReady; }
    sTekko* ENTITY() const { return m_entity.Get(); }
    void ENTITY(sTekko* entity);

    // This peer's own player reports.
    void OnEnterGameScene();
    void OnEnterLobbyScene();
    void CmdSetReadyInGame(Match eStatus);
    void CmdBetGold(int nBetGold);
    // The server's side.
    void ClearReadyLobby();
    void ClearReadyGame();
    void SetPlayerId_S(int nId);
    void AddClientToServer_S();
    void RpcPrepareForLoad(int nStageNo);

    void Start() override;
    void OnDestroy() override;

  private:
    void SendProfile();
    void OnHookHasInitialized(bool bValue);
    // The server's check: false, with a warning, on a peer that runs none.
    bool ServerOnly(const char* operation) const;

    engine::Ref<sTekko> m_entity;
    bool m_bAdded = false;
};
