/*
 * Links a player's creature to the network: the owner's actions go to the server as commands and
 * come back to the other peers as messages that replay them. An id from the server lets Initialize
 * find the player, and Bind then joins player, creature and referee. Flight and rope are simply
 * passed on by the server; finishes and deaths are checked first, stored in synchronised values
 * and handed to tryEntityGameOver_S. OwnerIsHere keeps the owner from replaying flight and rope it
 * has already shown.
 */
#include "multi/sTekko.h"

#include <cmath>

#include "app/SoundManager.h"
#include "creature/Tekko.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "modes/GameSettings.h"
#include "multi/MultiScene.h"
#include "multi/RaceMessages.h"
#include "multi/SyncManager.h"
#include "multi/sGameManager.h"
#include "multi/sPlayer.h"
#include "stage/StageManager.h"

using engine::Log;
using engine::net::NetArgs;

namespace {

// How far short of the finish line the server may see a creature that reports its finish:
// its position arrives a little late.
constexpr float FINISH_LINE_SLACK = 10.0f;
// A finish time is measured on the owner's peer from its own start, which comes a trip after
// the server's; the report takes another trip back. So a true time is a little below the
// server's race clock when the report arrives: it may be this much below (the two trips), and
// at most this much above (frame timing). A shorter time is a forged one.
constexpr float RACE_CLOCK_SLACK = 1.0f;

}  // namespace

// The race time doubles as the finish flag: it starts at INIT_WATCHDOG, not finished, and
// IS_GOALPASS is derived from it.
sTekko::sTekko() : NetworkBehaviour(NET_CLASS), s_fRaceTime(*this, GameSettings::INIT_WATCHDOG) {
    // The id can arrive before or after Start; both lead to Initialize, and m_bInitialized lets
    // only one binding through.
    s_nPlayerId.Hook([this](const int& nId) {
        s_nPlayerId.Set(nId);
        Initialize();
    });

    OnCommand(RaceMessages::CmdStartFly,
              [this](const NetArgs&) { SendRpc(RaceMessages::RpcStartFly); });
    OnCommand(RaceMessages::CmdGrapplingOn, [this](const NetArgs& args) {
        SendRpc(RaceMessages::RpcGrapplingOn, {args.Vector(0)});
    });
    OnCommand(RaceMessages::CmdGrapplingOff,
              [this](const NetArgs&) { SendRpc(RaceMessages::RpcGrapplingOff); });
    OnCommand(RaceMessages::CmdGoalPass,
              [this](const NetArgs& args) { OnCmdGoalPass(args.Float(0)); });
    OnCommand(RaceMessages::CmdDie, [this](const NetArgs&) { OnCmdDie(); });
    // Ranks come from the server alone (SetRank_S): a CmdSetRank from a peer has no handler.

    OnRpc(RaceMessages::RpcStartFly, [this](const NetArgs&) {
        if (Tekko* tekko = m_Tekko.Get(); tekko != nullptr && !OwnerIsHere()) tekko->FlyBody(true);
    });
    OnRpc(RaceMessages::RpcGrapplingOn, [this](const NetArgs& args) {
        if (!OwnerIsHere()) OnRpcGrapplingOn(args.Vector(0));
    });
    OnRpc(RaceMessages::RpcGrapplingOff, [this](const NetArgs&) {
        if (Tekko* tekko = m_Tekko.Get(); tekko != nullptr && !OwnerIsHere()) tekko->HideRopeLine();
    });
    OnRpc(RaceMessages::RpcStop, [this](const NetArgs&) {
        if (HasAuthority()) return;
        SoundManager::instance()->PlaySound(eSound::QUEST_SUCCESS, 0.3f);
        StartCoroutine(coStopGhost());
    });
    OnRpc(RaceMessages::RpcSetRank,
          [this](const NetArgs& args) { m_Rank = static_cast<int>(args.Packed(0)); });
}

bool sTekko::IS_GOALPASS() const {
    return GameSettings::IsGoalPass(s_fRaceTime);
}

bool sTekko::IS_ACTIVE() const {
    const Tekko* tekko = m_Tekko.Get();
    return tekko != nullptr && tekko->IS_ACTIVE();
}

bool sTekko::OwnerIsHere() const {
    const sPlayer* player = m_player.Get();
    // Until Bind has set the player, the authority over the creature itself decides.
    return player != nullptr ? player->HasAuthority() : HasAuthority();
}

// ---- binding ----

void sTekko::Start() {
    if (!IsClient() || m_bInitialized || s_nPlayerId < 0) return;
    Log::Debug("[{0}] Entity::Start Initialize", PID());
    Initialize();
}

void sTekko::Initialize() {
    if (m_bInitialized) return;
    SyncManager* manager = SyncManager::instance();
    sPlayer* player = manager != nullptr ? manager->GetPlayerById(s_nPlayerId) : nullptr;
    if (player == nullptr) {
        Log::Warning("# creature of player {0} has no such player", PID());
        // m_bInitialized is still false here, so a later call can try again.
        return;
    }
    Bind(*player, *manager);
}

void sTekko::Bind(sPlayer& player, const SyncManager& manager) {
    m_bInitialized = true;
    m_player = &player;
    player.ENTITY(this);
    Tekko* tekko = m_Tekko.Get();
    if (tekko != nullptr) {
        // Spreads the start positions evenly about 0, one unit apart: for two players, id 0 gets
        // -0.5 and id 1 gets 0.5; for three, -1, 0 and 1.
        const float fX =
            static_cast<float>(PID()) - static_cast<float>(manager.playerCount() - 1) * 0.5f;
        tekko->InitSet(player.EQUIP_CHAR(), fX);
    }
    if (sGameManager* referee = sGameManager::instance()) referee->AddEntity(*this);
    const bool bMine = player.HasAuthority();
    if (tekko != nullptr) tekko->m_bMyControl = bMine;
    if (bMine) {
        GameSettings::instance()->MY_TEKKO(engine::Ref<sTekko>(this));
        // Readiness is reported after the creature is bound and in the referee's list, because the
        // server starts the race once all players are ready, and coStartRace starts only the
        // creatures in that list.
        player.CmdSetReadyInGame(Match::GameReady);
    } else {
        ShowAsGhost();
    }
}

void sTekko::ShowAsGhost() {
    for (engine::SpriteRenderer* sprite :
         gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        const engine::Color color = sprite->Color();
        // The alpha is multiplied rather than replaced, so sprites that were already translucent
        // keep their proportion. A second call would fade them again; Bind makes it once.
        sprite->Color(color.WithAlpha(color.a * GHOST_ALPHA));
    }
}

void sTekko::OnDestroy() {
    // The player may already be linked to another creature or to none; only a link to this one is
    // cleared.
    if (sPlayer* player = m_player.Get(); player != nullptr && player->ENTITY() == this) {
        player->ENTITY(nullptr);
    }
    if (sGameManager* referee = sGameManager::instance()) referee->RemoveEntity(*this);
}

// ---- the server's side ----

void sTekko::SetPlayerId_S(int nId) {
    if (!IsServer()) {
        Log::Warning("# SetPlayerId_S needs an active server");
        return;
    }
    s_nPlayerId.Set(nId);
}

void sTekko::SetRank_S(int nRank) {
    m_Rank = nRank;
    SendRpc(RaceMessages::RpcSetRank, {static_cast<std::uint32_t>(nRank)});
}

bool sTekko::IsFinishBelievable(float fRaceTime) const {
    const sGameManager* referee = sGameManager::instance();
    if (referee == nullptr || !referee->IS_PLAYING()) return false;
    const float fServerTime = referee->RaceSeconds();
    // With the server's clock at 20.5, a reported 20.1 is 0.4 off and passes; 19.0 is 1.5 off and
    // is refused.
    if (std::fabs(fRaceTime - fServerTime) > RACE_CLOCK_SLACK) return false;
    const float fFinishX = StageManager::instance()->GetFinishLineX();
    // For a line at x 500, a creature seen at 490 passes and one at 489 does not.
    return transform().Position().x >= fFinishX - FINISH_LINE_SLACK;
}

void sTekko::OnCmdGoalPass(float fRaceTime) {
    // A creature gets one result: the first finish or death accepted stands.
    if (IS_DEAD() || IS_GOALPASS()) return;
    if (!IsFinishBelievable(fRaceTime)) {
        Log::Warning("# [{0}] refused Goal Pass : {1:.2f} at x {2:.1f}", PID(), fRaceTime,
                     transform().Position().x);
        return;
    }
    SendRpc(RaceMessages::RpcStop);
    // The time is stored before the referee is asked, because it judges by IS_GOALPASS.
    s_fRaceTime.Set(fRaceTime);
    if (sGameManager* referee = sGameManager::instance()) referee->tryEntityGameOver_S();
    Log::Debug("# [{0}] Goal Pass : {1:.2f}", PID(), fRaceTime);
}

void sTekko::OnCmdDie() {
    if (IS_DEAD() || IS_GOALPASS()) return;
    // The first death decides a race of two: the survivor falling a moment later, before the
    // result is announced, would tie the times and hand the win to whoever is listed first.
    sGameManager* referee = sGameManager::instance();
    if (referee == nullptr || !referee->IS_PLAYING()) {
        Log::Warning("# [{0}] refused Die : the race is not on", PID());
        return;
    }
    SendRpc(RaceMessages::RpcStop);
    s_bDead.Set(true);
    // One above the time of a creature still running, so SortRank puts the dead one behind the
    // survivor and EndGame finds the winner in front.
    s_fRaceTime.Set(GameSettings::INIT_WATCHDOG + 1.0f);
    referee->tryEntityGameOver_S();
}

// ---- what the creature reports ----

void sTekko::iSetTekko(Tekko& tekko) {
    m_Tekko = &tekko;
}

void sTekko::iUpdateSpeed(float /*fSpeedX*/) {}

void sTekko::iStartFly() {
    SendCommand(RaceMessages::CmdStartFly);
}

void sTekko::iStopFly() {}

bool sTekko::iDead() {
    // The death is reported only if the scene accepts it; the return value tells the caller
    // whether it was.
    if (!MultiScene::HasInstance() || !MultiScene::instance()->Dead()) return false;
    SendCommand(RaceMessages::CmdDie);
    return true;
}

void sTekko::iGoalPass() {
    const float fTime = MultiScene::instance()->GoalPass();
    SendCommand(RaceMessages::CmdGoalPass, {fTime});
}

void sTekko::iMultiGrapplingOn(engine::Vector2 vPoint) {
    SendCommand(RaceMessages::CmdGrapplingOn, {vPoint});
}

void sTekko::iMultiGrapplingOff() {
    if (HasAuthority()) SendCommand(RaceMessages::CmdGrapplingOff);
}

// ---- replaying another player's creature ----

void sTekko::OnRpcGrapplingOn(engine::Vector2 vPos) {
    Tekko* tekko = m_Tekko.Get();
    if (tekko == nullptr) return;
    // Without an own creature there is no distance to measure: the sound is left out, but the rope
    // is still drawn.
    const sTekko* mine = GameSettings::instance()->MY_TEKKO().Get();
    if (mine != nullptr) {
        const engine::Vector3 a = mine->transform().Position();
        const engine::Vector3 b = transform().Position();
        const float d = engine::Vector2(a.x - b.x, a.y - b.y).Magnitude();
        if (d < ROPE_SOUND_RANGE) {
            // Volume falls in a straight line: 1 at distance 0, 0.5 at half the range, and no
            // sound from the range outward.
            SoundManager::instance()->PlayGrapSound(tekko->m_Audio.audioGrap,
                                                    (ROPE_SOUND_RANGE - d) / ROPE_SOUND_RANGE);
        }
    }
    tekko->ShowRopeAt(vPos);
}

engine::Coroutine sTekko::coStopGhost() {
    co_await engine::WaitForSeconds{GHOST_STOP_DELAY};
    // The reference is read after the wait, since the creature may have gone in the meantime.
    if (Tekko* tekko = m_Tekko.Get()) tekko->Stop();
}

void sTekko::StartRace() {
    if (Tekko* tekko = m_Tekko.Get()) tekko->StartRace();
}

void sTekko::StopNetworkTransform() {
    if (auto* sync = GetComponent<engine::net::NetworkTransform>()) sync->Enabled(false);
}
