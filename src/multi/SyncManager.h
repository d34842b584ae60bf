// The one connection manager of online races, on a persistent object: it finds or creates
// a match on the matchmaking service (rooms named by version and bet grade, so that only
// like players meet), hosts or joins it, keeps the list of network players, starts the race
// scene once the room is full and everyone is ready, brings every peer back to the lobby
// and disconnects. Screens listen to its events.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/net/MatchmakerClient.h"
#include "engine/net/NetworkManager.h"

class sPlayer;

// The manager's own connection state; also a network player's readiness in the race
// scene (Inactive, GameEnter, GameReady).
enum class Match {
    Inactive = 0,
    Pregame = 1,
    Connecting = 2,
    InLobby = 3,
    GameEnter = 4,
    GameReady = 5
};
enum class NetworkGameType { Matchmaking = 0, Singleplayer = 1 };
enum class SceneChangeMode { None = 0, Game = 1, Lobby = 2 };

class SyncManager : public engine::net::NetworkManager {
  public:
    static constexpr const char* TEMPLATE = "SyncManager";
    static constexpr const char* PLAYER_TEMPLATE = "sPlayer";
    static constexpr const char* GAME_MANAGER_TEMPLATE = "sGameManager";
    static constexpr const char* MULTI_SCENE = "Multi";
    static constexpr const char* LOBBY_SCENE = "Lobby";
    // The start countdown, and the value that hides it.
    static constexpr float COUNT_DOWN = 10.0f;
    static constexpr float COUNT_DOWN_OFF = 11.0f;
    // After a return to the lobby: the host disconnects later than a client, which leaves
    // first.
    static constexpr float SERVER_DISCONNECT_DELAY = 1.5f;
    static constexpr float CLIENT_DISCONNECT_DELAY = 0.1f;
    static constexpr int LIST_PAGE_SIZE = 3;

    // (bCreate, match network id, bResult) once a create or a join has its answer.
    static inline engine::Event<bool, std::uint64_t, bool> ActionMatchMaked;
    static inline engine::Event<> ActionDisconnect;
    static inline engine::Event<engine::net::NetworkConnection*, int> ActionClientError;
    static inline engine::Event<engine::net::NetworkConnection*, int> ActionServerError;
    static inline engine::Event<> ActionMatchDrop;
    static inline engine::Event<> ActionStopClient;
    static inline engine::Event<int> ActionUpdatePlayer;
    static inline engine::Event<float> ActionUpdateTimer;

    // The live manager, or nullptr.
    static SyncManager* instance();
    // Builds the "SyncManager" template: a persistent object with the manager, the race's
    // message table, player and creature templates.
    static void BuildTemplate(engine::GameObject& root);
    // True while this peer runs the server.
    static bool s_IsServer();

    Match STATE = Match::Inactive;
    NetworkGameType gameType = NetworkGameType::Matchmaking;
    SceneChangeMode m_SceneChangeMode = SceneChangeMode::None;
    bool m_mMinAutoStart = false;
    float m_tCountDown = COUNT_DOWN;

    // Finds a room of the bet grade and joins it, or creates one and hosts it.
    void StartMatchingmakingClient(int nBetLevel);
    // How many open rooms the grade has (at most one page).
    void GetMatchingListCount(int nBetLevel, std::function<void(int)> callback);
    // A local host without matchmaking, for trying a race alone.
    void StartSinglePlayerMode();
    void Disconnect();
    void ReturnToLobby();
    // After an error: disconnects and returns to the lobby that many seconds later.
    void LeaveToLobbyAfter(float fSeconds);

    using engine::net::NetworkManager::AddPlayer;
    using engine::net::NetworkManager::Disconnect;
    void AddPlayer(sPlayer& player);
    void RemovePlayer(sPlayer& player);
    // The player at that index, or nullptr.
    sPlayer* GetPlayerById(int nId) const;
    int playerCount() const { return static_cast<int>(m_PlayerList.size()); }
    bool isSinglePlayer() const { return gameType == NetworkGameType::Singleplayer; }
    bool hasSufficientPlayers() const;
    // The match this peer created or joined, if any.
    const std::optional<engine::MatchInfo>& matchInfo() const { return m_matchInfo; }

    bool IsAllPlayersGameEnter_S() const;
    bool IsAllPlayersGameReady_S() const;
    void ClearAllReadyGame();
    void ProgressGameEnter_S();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Networking-layer notifications.
    void OnServerConnect(engine::net::NetworkConnection& connection) override;
    void OnClientConnect(engine::net::NetworkConnection& connection) override;
    void OnServerDisconnect(engine::net::NetworkConnection& connection) override;
    void OnClientDisconnect(engine::net::NetworkConnection& connection) override;
    void OnClientError(engine::net::NetworkConnection& connection, int errorCode) override;
    void OnServerError(engine::net::NetworkConnection& connection, int errorCode) override;
    void OnDropConnection() override;
    void OnStartServer() override;
    void OnStopServer() override;
    void OnStopClient() override;
    void OnServerRemovePlayer(engine::net::NetworkConnection& connection,
                              engine::GameObject& player) override;
    void OnServerSceneChanged(const std::string& scene) override;
    void OnClientSceneChanged(engine::net::NetworkConnection& connection) override;

  private:
    void StartMatchmaker();
    void ListRooms(std::function<void(bool, const std::vector<engine::MatchListing>&)> done);
    void CreateMatch();
    void JoinMatch(std::uint64_t networkId);
    void OnMatchCreate(bool bSuccess, const engine::MatchInfo& info);
    void OnMatchJoined(bool bSuccess, const engine::MatchInfo& info);
    void ListMatch(bool bListed);
    void UpdatePlayerIDs_S();
    void SetAutoStart(bool bOn);
    void OnActionPlayerSetReady(sPlayer& player);
    bool IsAllPlayersReadyLobby() const;
    void ProgressToGameScene_S();
    void ClearAllReadyLobby();
    void CarryOutSceneChange();
    void CountDown(float dt);
    void StopMatchmakingGame();
    void StopSingleplayerGame();
    // Stops the host or the client, whichever this peer runs.
    void StopNetwork();
    // Stops the matchmaker and the network, and forgets the match.
    void StopPeer();
    engine::Coroutine coDisconnectLater(float fSeconds);
    engine::Coroutine coLeaveToLobby(float fSeconds);

    engine::MatchmakerClient m_matchmaker;
    std::optional<engine::MatchInfo> m_matchInfo;
    std::vector<engine::Ref<sPlayer>> m_PlayerList;
    engine::Subscription m_readySubscription;
};
