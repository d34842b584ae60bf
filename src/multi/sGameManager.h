// The race's referee, a networked object of the race scene on every peer. The server runs
// the race: it waits for every player to enter and to spawn a creature, starts the race on
// all peers, watches the time limit, decides when it is over and who won, ranks the
// creatures and announces the end. Every peer runs the start sequence, pays its bet and
// passes the race's events on to the race screen, which settles the gold. A lost host, a
// network error or the app going to the background end the race early.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"

class sTekko;

class sGameManager : public engine::net::NetworkBehaviour {
  public:
    enum class GameState {
        Inactive = 0,
        TimedTransition = 1,
        StartUp = 2,
        StartGame = 3,
        Playing = 4,
        EndGame = 5,
        PostGame = 6,
        EveryoneBailed = 7
    };
    enum class eGameOver {
        None = 0,
        GoalPass = 1,
        Dead = 2,
        TimeOut = 3,
        HostOut = 4,
        EveryoneBailed = 5
    };

    static constexpr const char* NET_CLASS = "sGameManager";
    static constexpr float START_UP_TIME = 1.0f;
    static constexpr float END_GAME_DELAY = 1.0f;
    static constexpr float BAIL_DELAY = 3.0f;
    static constexpr float EXIT_DELAY = 5.0f;
    static constexpr float ERROR_DELAY = 2.0f;
    static constexpr float START_VOLUME = 0.4f;

    // (why, the winner's player id or -1; with HostOut the creatures still alive).
    static inline engine::Event<eGameOver, int> ActionGameOver;
    static inline engine::Event<> ActionRaceReady;
    static inline engine::Event<> ActionRaceStart;

    // The race creatures known on this peer.
    static inline std::vector<engine::Ref<sTekko>> m_EntiryList;

    static sGameManager* instance();

    sGameManager();

    engine::net::SyncVar<int> m_nTotalBetGold{*this, 0};
    engine::net::SyncVar<bool> m_bGameIsFinished{*this, false};

    int TOTAL_BET_GOLD() const { return m_nTotalBetGold; }
    int START_PLAYER_CNT() const { return m_nStartPlayerCnt; }
    bool IS_PLAYING() const { return m_eState == GameState::Playing; }
    GameState STATE() const { return m_eState; }
    bool hasEveryoneBailed() const { return m_HasEveryoneBailed; }
    // The server's race clock: seconds since the race started here, -1 before.
    float RaceSeconds() const;

    void AddEntity(sTekko& creature);
    void RemoveEntity(sTekko& creature);
    void tryEntityGameOver_S();
    void CalcTotalBetGold();
    // Sorts the race list by time and hands out ranks; returns the creatures alive.
    int SortRank();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool bPaused) override;

  private:
    void ServerStep(float dt);
    void TimedTransition(float fSeconds, GameState eNext);
    void EndGame();
    void OnRpcGameStarting(int nPlayerCnt);
    void OnRpcGameEnd(int nPid);
    void SendBetGold(int nBet);
    void HandleEveryoneBailed_S();
    void OnActionDisconnect();
    void ShowErrorPanel();
    engine::Coroutine coStartRace();
    engine::Coroutine coExitGame();
    void ExitGame();

    GameState m_eState = GameState::Inactive;
    GameState m_NextState = GameState::Inactive;
    float m_TransitionTime = 0.0f;
    eGameOver m_eGameOver = eGameOver::None;
    int m_nStartPlayerCnt = 0;
    bool m_AllBailHandled = false;
    bool m_HasEveryoneBailed = false;
    bool m_bResultShown = false;  // the race's end went to the screen, once
    bool m_bErrorShown = false;
    double m_tFinish = std::numeric_limits<double>::max();  // wall clock, seconds
    double m_tRaceStart = -1.0;                             // the server's real clock, seconds
    std::vector<engine::Subscription> m_subscriptions;
};
