/*
 * Drives one race through a server state machine and a few messages. Update feeds ServerStep,
 * which waits for the players and sends RpcGameStarting; its handler moves the peer to Playing and
 * runs the start sequence. Finishes, deaths and departures lead to tryEntityGameOver_S, which only
 * records a verdict in m_eGameOver; ServerStep picks that up, waits and lets EndGame name the
 * winner. The handler of RpcGameEnd then shows the result and schedules the exit. The paths that
 * can show a result share m_bResultShown, so the first one wins.
 */
#include "multi/sGameManager.h"

#include <algorithm>
#include <cmath>

#include "app/CommonManager.h"
#include "app/Global.h"
#include "app/MsgBox.h"
#include "app/SoundManager.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "modes/GameSettings.h"
#include "multi/RaceMessages.h"
#include "multi/SyncManager.h"
#include "multi/sPlayer.h"
#include "multi/sTekko.h"
#include "services/AnalyticsHelper.h"
#include "tables/tbStage.h"

using engine::Log;
using engine::net::NetArgs;

namespace {

engine::Ref<sGameManager> s_instance;

// The start sequence, from the start message to the creatures' start.
constexpr float START_SEQUENCE_SECONDS = 3.7f;

double Now() {
    return engine::Engine::Current().Clock().Now();
}

std::string SceneName() {
    return CommonManager::instance()->GetSceneName();
}

// Race times that differ by less than half a hundredth compare equal.
int CompareTimes(const sTekko& a, const sTekko& b) {
    // A negative result puts a first. Times 12.30 and 12.34 give -4; 12.341 and 12.344 give -0.3,
    // which rounds to 0, a tie.
    return static_cast<int>(std::lround((a.SCORE() - b.SCORE()) * 100.0f));
}

}  // namespace

sGameManager* sGameManager::instance() {
    return s_instance.Get();
}

sGameManager::sGameManager() : NetworkBehaviour(NET_CLASS) {
    OnRpc(RaceMessages::RpcGameStarting,
          [this](const NetArgs& args) { OnRpcGameStarting(static_cast<int>(args.Packed(1))); });
    OnRpc(RaceMessages::RpcGameEnd,
          [this](const NetArgs& args) { OnRpcGameEnd(args.PackedSigned(0)); });
    OnRpc(RaceMessages::RpcDisplayEveryoneBailed, [this](const NetArgs&) {
        Log::Debug("# RpcDisplayEveryoneBailed");
        if (std::exchange(m_bResultShown, true)) return;
        ActionGameOver(eGameOver::EveryoneBailed, 0);
    });
}

void sGameManager::Awake() {
    Global::instance()->CheckInitSetting();
    // A second instance destroys itself before it subscribes, so each event is handled once and
    // the first instance stays registered.
    if (s_instance && s_instance.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    if (!SyncManager::instance()) return;
    m_subscriptions.emplace_back(SyncManager::ActionDisconnect, [this] { OnActionDisconnect(); });
    auto onError = [this](engine::net::NetworkConnection*, int) { ShowErrorPanel(); };
    m_subscriptions.emplace_back(SyncManager::ActionClientError, onError);
    m_subscriptions.emplace_back(SyncManager::ActionServerError, onError);
    m_subscriptions.emplace_back(SyncManager::ActionMatchDrop, [this] { ShowErrorPanel(); });
}

void sGameManager::OnDestroy() {
    // A duplicate on its way out must leave the registered instance and the static m_EntiryList
    // alone. The list outlives the object, so the registered one empties it for the next race.
    if (s_instance.Get() != this) return;
    s_instance = nullptr;
    m_subscriptions.clear();
    m_EntiryList.clear();
}

void sGameManager::Start() {
    if (IsServer()) m_eState = GameState::StartUp;
}

void sGameManager::Update() {
    if (IsServer()) ServerStep(engine::Time::DeltaTime());
}

// ---- the server's race ----

void sGameManager::TimedTransition(float fSeconds, GameState eNext) {
    // There is one countdown: a later call replaces the time and the target of one still running.
    // IS_PLAYING is false while it runs.
    m_eState = GameState::TimedTransition;
    m_TransitionTime = fSeconds;
    m_NextState = eNext;
}

void sGameManager::ServerStep(float dt) {
    SyncManager* manager = SyncManager::instance();
    if (manager == nullptr) return;
    switch (m_eState) {
        case GameState::TimedTransition:
            m_TransitionTime -= dt;
            // With 1.0 second and steps of 0.4 the time goes 0.6, 0.2, -0.2: the third step
            // switches, and the new state acts on the step after.
            if (m_TransitionTime <= 0.0f) m_eState = m_NextState;
            break;
        case GameState::StartUp:
            TimedTransition(START_UP_TIME, GameState::StartGame);
            break;
        case GameState::StartGame:
            if (!manager->hasSufficientPlayers()) {
                // Someone left before the start: nobody is left to race against.
                HandleEveryoneBailed_S();
            } else if (manager->IsAllPlayersGameReady_S()) {
                SendRpc(RaceMessages::RpcGameStarting,
                        {static_cast<std::uint32_t>(m_nTotalBetGold.Get()),
                         static_cast<std::uint32_t>(manager->playerCount())});
                // The state changes in OnRpcGameStarting, not here; clearing the readiness keeps a
                // further step in StartGame from sending the start again.
                manager->ClearAllReadyGame();
            } else if (manager->IsAllPlayersGameEnter_S()) {
                manager->ProgressGameEnter_S();
            }
            break;
        case GameState::Playing:
            // Leaving Playing for the delay also makes finish and death reports be refused, since
            // those check IS_PLAYING, so the times stand until EndGame ranks them.
            if (m_eGameOver != eGameOver::None) TimedTransition(END_GAME_DELAY, GameState::EndGame);
            break;
        case GameState::EndGame:
            EndGame();
            m_eState = GameState::PostGame;
            break;
        case GameState::EveryoneBailed:
            manager->Disconnect();
            manager->ReturnToLobby();
            m_eState = GameState::Inactive;
            break;
        case GameState::PostGame:
        case GameState::Inactive:
            break;
    }
    // m_tFinish holds the largest double until the start sequence sets it, so the limit cannot
    // strike earlier. A verdict already recorded is kept.
    if (m_eGameOver == eGameOver::None && Now() > m_tFinish) m_eGameOver = eGameOver::TimeOut;
}

void sGameManager::tryEntityGameOver_S() {
    const auto alive =
        std::count_if(m_EntiryList.begin(), m_EntiryList.end(),
                      [](const engine::Ref<sTekko>& c) { return c && !c->IS_DEAD(); });
    // Fewer than two alive ends the race as Dead, even if the one left has already finished: with
    // one creature home and the other fallen, the verdict is Dead and EndGame finds the survivor
    // in front.
    if (alive < 2) {
        m_eGameOver = eGameOver::Dead;
        return;
    }
    const bool bRacing = std::any_of(
        m_EntiryList.begin(), m_EntiryList.end(),
        [](const engine::Ref<sTekko>& c) { return c && !c->IS_GOALPASS() && !c->IS_DEAD(); });
    if (!bRacing) m_eGameOver = eGameOver::GoalPass;
}

int sGameManager::SortRank() {
    std::erase_if(m_EntiryList, [](const engine::Ref<sTekko>& c) { return !c; });
    // Lowest time first. A creature still running holds INIT_WATCHDOG and a dead one INIT_WATCHDOG
    // + 1, so the dead rank behind it; ties keep the order of the list.
    std::stable_sort(m_EntiryList.begin(), m_EntiryList.end(),
                     [](const engine::Ref<sTekko>& a, const engine::Ref<sTekko>& b) {
                         return CompareTimes(*a, *b) < 0;
                     });
    int nAlive = 0;
    for (std::size_t i = 0; i < m_EntiryList.size(); ++i) {
        sTekko& creature = *m_EntiryList[i];
        const int nRank = static_cast<int>(i) + 1;
        if (IsServer()) {
            creature.SetRank_S(nRank);
        } else {
            creature.SetRank(nRank);
        }
        const sPlayer* player = creature.Player();
        Log::Debug("Rank({0}) : {1}", nRank,
                   player != nullptr ? player->USER_NAME() : std::string());
        if (!creature.IS_DEAD()) ++nAlive;
    }
    return nAlive;
}

void sGameManager::EndGame() {
    m_bGameIsFinished.Set(true);
    SortRank();
    const sTekko* first = m_EntiryList.empty() ? nullptr : m_EntiryList.front().Get();
    // After a Dead verdict the front creature wins without having reached the line. Otherwise it
    // must have finished: a time-out with one finisher gives that one the win, with none it gives
    // -1.
    const bool bWinner =
        first != nullptr && (m_eGameOver == eGameOver::Dead || first->IS_GOALPASS());
    SendRpc(RaceMessages::RpcGameEnd, {static_cast<std::uint32_t>(bWinner ? first->PID() : -1)});
}

void sGameManager::AddEntity(sTekko& creature) {
    if (std::find(m_EntiryList.begin(), m_EntiryList.end(), &creature) == m_EntiryList.end()) {
        m_EntiryList.emplace_back(&creature);
    }
}

void sGameManager::RemoveEntity(sTekko& creature) {
    const auto it = std::find(m_EntiryList.begin(), m_EntiryList.end(), &creature);
    if (it != m_EntiryList.end()) m_EntiryList.erase(it);
    // A race already decided (a death, both finished, the time limit) keeps its result when a
    // player leaves in the second before it is announced: the loser quitting must not turn the
    // winner's race into everyone bailing.
    if (m_eGameOver != eGameOver::None) return;
    // The departed creature is already out of the list. When one of two leaves, this records Dead,
    // then the size of 1 starts the bail, whose countdown takes the state away from Playing before
    // EndGame is scheduled.
    if (IsServer()) tryEntityGameOver_S();
    if (m_EntiryList.size() <= 1 && !m_bGameIsFinished && !m_AllBailHandled) {
        HandleEveryoneBailed_S();
    }
}

void sGameManager::HandleEveryoneBailed_S() {
    const SyncManager* manager = SyncManager::instance();
    if (!IsServer() || manager == nullptr || manager->STATE == Match::Inactive) return;
    if (std::exchange(m_AllBailHandled, true)) return;
    Log::Debug("# Everyone Bailed");
    SendRpc(RaceMessages::RpcDisplayEveryoneBailed);
    m_HasEveryoneBailed = true;
    TimedTransition(BAIL_DELAY, GameState::EveryoneBailed);
}

void sGameManager::CalcTotalBetGold() {
    const SyncManager* manager = SyncManager::instance();
    if (manager == nullptr || !IsServer()) return;
    // The pot is summed afresh, so the order in which bets arrive does not matter: with stakes of
    // 100 it reads 100 after the first and 200 after the second.
    int nTotal = 0;
    for (int i = 0; i < manager->playerCount(); ++i) {
        if (const sPlayer* player = manager->GetPlayerById(i)) nTotal += player->BET_GOLD();
    }
    m_nTotalBetGold.Set(nTotal);
}

float sGameManager::RaceSeconds() const {
    // m_tRaceStart lies in the future during the start sequence, so the result climbs from -3.7 to
    // 0 before the creatures run; -1 stands for no start recorded.
    return m_tRaceStart < 0.0 ? -1.0f : static_cast<float>(Now() - m_tRaceStart);
}

// ---- every peer ----

void sGameManager::OnRpcGameStarting(int nPlayerCnt) {
    m_eState = GameState::Playing;
    // The server's clock for the finishes it is told of: when a peer without delay starts.
    if (IsServer()) m_tRaceStart = Now() + START_SEQUENCE_SECONDS;
    StartCoroutine(coStartRace());
    const int nStake = GameSettings::BET_GOLD();
    const int nBet = DataManager::instance()->ConsumeGold(nStake) ? nStake : 0;
    SendBetGold(nBet);
    PrefsManager::SetMultiRecordStart(GameSettings::BET_GRADE, nPlayerCnt);
    m_nStartPlayerCnt = nPlayerCnt;
    if (IsServer() && m_EntiryList.size() >= 2) {
        auto country = [](const engine::Ref<sTekko>& c) {
            const sPlayer* player = c ? c->Player() : nullptr;
            return player != nullptr ? player->COUNTRY_CODE() : std::string();
        };
        AnalyticsHelper::Play_Multi_Start(country(m_EntiryList[0]), country(m_EntiryList[1]));
    }
    Log::Debug("> Start Race : -{0} -> {1}", nBet, DataManager::instance()->GOLD());
}

void sGameManager::SendBetGold(int nBet) {
    const SyncManager* manager = SyncManager::instance();
    if (manager == nullptr) return;
    for (int i = 0; i < manager->playerCount(); ++i) {
        sPlayer* player = manager->GetPlayerById(i);
        if (player != nullptr && player->HasAuthority()) player->CmdBetGold(nBet);
    }
}

// The waits add up to START_SEQUENCE_SECONDS: 0.5 + 3 x 1.0 + 0.2 = 3.7. Changing one without the
// other shifts the server's race clock against the creatures' start, and IsFinishBelievable relies
// on the two agreeing.
engine::Coroutine sGameManager::coStartRace() {
    if (MsgBox::HasInstance()) {
        MsgBox* box = MsgBox::instance();
        box->StartCoroutine(box->coFadeIn());
    }
    co_await engine::WaitForSeconds{0.5f};
    ActionRaceReady();
    SoundManager* sound = SoundManager::instance();
    for (int i = 0; i < 3; ++i) {
        sound->PlaySound(eSound::UI_READY, START_VOLUME);
        co_await engine::WaitForSeconds{1.0f};
    }
    sound->PlaySound(eSound::UI_START, START_VOLUME);
    co_await engine::WaitForSeconds{0.2f};
    // Without a stage the deadline stays at the largest double and there is no time limit. An
    // nTimeMax of 60 gives 61 seconds from here.
    if (const auto& stage = GameSettings::instance()->pSTAGE()) {
        m_tFinish = Now() + static_cast<double>(stage->nTimeMax + 1);
    }
    ActionRaceStart();
    for (const engine::Ref<sTekko>& creature : m_EntiryList) {
        if (creature) creature->StartRace();
    }
}

void sGameManager::OnRpcGameEnd(int nPid) {
    Log::Debug("# RpcGameEnd : {0}", SceneName());
    if (!std::exchange(m_bResultShown, true)) ActionGameOver(m_eGameOver, nPid);
    if (IsServer()) m_bGameIsFinished.Set(true);
    StartCoroutine(coExitGame());
}

engine::Coroutine sGameManager::coExitGame() {
    co_await engine::WaitForSeconds{EXIT_DELAY};
    ExitGame();
}

void sGameManager::ExitGame() {
    Log::Debug("> Exit Game");
    // The list is emptied first because a destroyed creature calls RemoveEntity, which erases from
    // m_EntiryList and would disturb a loop over it.
    std::vector<engine::Ref<sTekko>> creatures = std::exchange(m_EntiryList, {});
    for (const engine::Ref<sTekko>& creature : creatures) {
        if (!creature) continue;
        // The player outlives the race; a link left here would make AddClientToServer_S skip
        // spawning its next creature.
        if (sPlayer* player = creature->Player()) player->ENTITY(nullptr);
        if (IsServer()) engine::Destroy(&creature->gameObject());
    }
    if (SyncManager* manager = SyncManager::instance()) manager->ReturnToLobby();
}

// ---- what ends a race early ----

void sGameManager::OnActionDisconnect() {
    Log::Debug("# Host Disconnected : {0}", SceneName());
    // With the host gone, this peer ranks by the times it last received. A count above 0 also
    // means the list is not empty, as front() needs.
    const int nAlive = SortRank();
    if (nAlive > 0 && CommonManager::instance()->IS_MULTI_SCENE() && !m_bResultShown) {
        m_bResultShown = true;
        const sTekko& first = *m_EntiryList.front();
        if (first.IS_GOALPASS()) {
            ActionGameOver(eGameOver::GoalPass, first.PID());
        } else {
            ActionGameOver(eGameOver::HostOut, nAlive);
        }
    }
    ShowErrorPanel();
}

void sGameManager::ShowErrorPanel() {
    // Several events lead here; only the first shows the bar and starts the way back to the lobby.
    if (std::exchange(m_bErrorShown, true)) return;
    if (MsgBox::HasInstance()) MsgBox::instance()->ShowStatusBar(eString::TRY_FAIL, ERROR_DELAY);
    Log::Debug("ShowErrorPanel");
    // The manager outlives this object, which goes with its connection.
    if (SyncManager* manager = SyncManager::instance()) manager->LeaveToLobbyAfter(ERROR_DELAY);
}

void sGameManager::OnApplicationPause(bool bPaused) {
    if (!bPaused) return;
    engine::Time::TimeScale(1.0f);
    if (SyncManager* manager = SyncManager::instance()) {
        manager->Disconnect();
        manager->ReturnToLobby();
    }
}
