// The online race's side of a creature: the server spawns one per player with authority for
// that player's connection. On the owner's peer the creature is steered as in the other
// modes and its rope, flight, finish and death go to the server as commands; on the other
// peers it is a ghost that follows the owner's position and replays its rope from RPCs. It
// holds the race result (time, death, rank) that the race authority and the race screen
// read.
#pragma once

#include "creature/ITekko.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"

class SyncManager;
class Tekko;
class sPlayer;

class sTekko : public engine::net::NetworkBehaviour, public ITekko {
  public:
    static constexpr const char* NET_CLASS = "sTekko";
    // The creature templates of the online race, by character number: "sTekko_<n>".
    static constexpr const char* TEMPLATE_PREFIX = "sTekko_";
    // Seconds between position updates.
    static constexpr float SEND_INTERVAL = 0.02f;
    // An opponent's rope is heard within this distance, louder the closer it is.
    static constexpr float ROPE_SOUND_RANGE = 30.0f;
    static constexpr float GHOST_ALPHA = 0.5f;
    // A ghost stops this long after its owner finished or died.
    static constexpr float GHOST_STOP_DELAY = 2.0f;

    sTekko();

    // Synchronised, in this order.
    engine::net::SyncVar<float> s_fRaceTime;
    engine::net::SyncVar<bool> s_bDead{*this, false};
    engine::net::SyncVar<int> s_nPlayerId{*this, -1};

    float SCORE() const { return s_fRaceTime; }
    bool IS_DEAD() const { return s_bDead; }
    int PID() const { return s_nPlayerId; }
    int RANK() const { return m_Rank; }
    bool IS_GOALPASS() const;
    bool IS_ACTIVE() const;
    bool IS_MARK_ON() const { return m_bMarkOn; }
    bool IS_INITIALIZED() const { return m_bInitialized; }
    sPlayer* Player() const { return m_player.Get(); }
    Tekko* GetTekko() const { return m_Tekko.Get(); }

    // ITekko
    void iSetTekko(Tekko& tekko) override;
    void iUpdateSpeed(float fSpeedX) override;
    void iStartFly() override;
    void iStopFly() override;
    bool iDead() override;
    void iGoalPass() override;
    void iMultiGrapplingOn(engine::Vector2 vPoint) override;
    void iMultiGrapplingOff() override;

    // Binds to the player of s_nPlayerId, once.
    void Initialize();
    // Server: gives the creature its player.
    void SetPlayerId_S(int nId);
    // Server: the final place, on every peer.
    void SetRank_S(int nRank);
    void SetRank(int nRank) { m_Rank = nRank; }
    void StartRace();
    void StopNetworkTransform();
    // Off every camera's view: the race screen shows an edge marker.
    void MarkOn(bool bOn) { m_bMarkOn = bOn; }

    void Start() override;
    void OnDestroy() override;

  private:
    void Bind(sPlayer& player, const SyncManager& manager);
    void ShowAsGhost();
    bool OwnerIsHere() const;
    // The server's checks of a reported finish: the creature is at the finish line and the
    // time is what the server's own clock allows.
    bool IsFinishBelievable(float fRaceTime) const;
    void OnCmdGoalPass(float fRaceTime);
    void OnCmdDie();
    void OnRpcGrapplingOn(engine::Vector2 vPos);
    engine::Coroutine coStopGhost();

    engine::Ref<Tekko> m_Tekko;
    engine::Ref<sPlayer> m_player;
    bool m_bInitialized = false;
    int m_Rank = -1;
    bool m_bMarkOn = false;
};
