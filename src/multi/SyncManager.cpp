/*
 * Takes a peer from the search for a room, through the race scene, back to the lobby and off the
 * network. STATE decides which step is allowed next, and answers from the matchmaking service test
 * or move it when they arrive. A search ends in OnMatchJoined or OnMatchCreate; players then
 * gather in m_PlayerList, where the server keeps each player's id equal to its index. Full
 * readiness or the countdown makes the server post a scene change, which Update carries out later.
 * Arriving in the lobby starts a delayed Disconnect, which ends in Match::Inactive, the state a
 * new search needs.
 */
#include "multi/SyncManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/CommonManager.h"
#include "app/DontDestroy.h"
#include "app/MsgBox.h"
#include "creature/TekkoTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/MatchmakerEndpoint.h"
#include "modes/GameSettings.h"
#include "multi/RaceMessages.h"
#include "multi/sPlayer.h"
#include "multi/sTekko.h"
#include "platform/PlatformServices.h"

using engine::Log;
using engine::net::NetworkConnection;

namespace {

std::string SceneName() {
    return CommonManager::instance()->GetSceneName();
}

}  // namespace

// The cast gives nullptr both when there is no manager and when the live one is of another type,
// so callers have to test the result.
SyncManager* SyncManager::instance() {
    return dynamic_cast<SyncManager*>(engine::net::NetworkManager::Singleton());
}

void SyncManager::BuildTemplate(engine::GameObject& root) {
    root.AddComponent<DontDestroy>();
    auto* manager = root.AddComponent<SyncManager>();
    RaceMessages::Register(manager->Messages());
    manager->PlayerTemplate(PLAYER_TEMPLATE);
    for (int nChar = 1; nChar <= TEKKO_CHAR_COUNT; ++nChar) {
        manager->RegisterSpawnable(fmt::format("{}{}", sTekko::TEMPLATE_PREFIX, nChar));
    }
    manager->SceneObject(MULTI_SCENE, GAME_MANAGER_TEMPLATE);
}

bool SyncManager::s_IsServer() {
    const SyncManager* manager = instance();
    return manager != nullptr && manager->IsServerActive();
}

void SyncManager::Awake() {
    NetworkManager::Awake();
    if (instance() != this) {
        // The first one serves the whole run.
        engine::Destroy(&gameObject());
        // Leaving here keeps the duplicate's matchmaker out of the engine's systems and its ready
        // handler unsubscribed; otherwise each ready event would be handled twice.
        return;
    }
    engine::Engine::Current().AddSystem(m_matchmaker);
    m_readySubscription = engine::Subscription(
        sPlayer::ActionPlayerSetReady, [this](sPlayer& player) { OnActionPlayerSetReady(player); });
}

void SyncManager::OnDestroy() {
    // Mirrors Awake: a duplicate never added its matchmaker, so it has none to take out.
    if (instance() == this) {
        m_matchmaker.Stop();
        engine::Engine::Current().RemoveSystem(m_matchmaker);
    }
    // The handler captures this, so it has to be gone before the object is.
    m_readySubscription.Reset();
    NetworkManager::OnDestroy();
}

// ---- finding a room ----

void SyncManager::StartMatchmaker() {
    // A running matchmaker is kept, so StartMatchingmakingClient and CreateMatch can both call
    // this within one search.
    if (m_matchmaker.IsRunning()) return;
    std::string error;
    const std::string& url = platform::PlatformServices::Get().Config().matchmakerUrl;
    const std::optional<engine::MatchmakerEndpoint> endpoint =
        engine::MatchmakerEndpoint::Parse(url, error);
    if (!endpoint) {
        Log::Error("# no matchmaking service at {}: {}", url, error);
        return;
    }
    m_matchmaker.Start(*endpoint);
}

void SyncManager::ListRooms(
    std::function<void(bool, const std::vector<engine::MatchListing>&)> done) {
    // Asks for page 0 only, thus at most 3 rooms. The room name depends on the bet grade, so
    // m_nBetLevel must be set before this call.
    m_matchmaker.ListMatches(0, LIST_PAGE_SIZE, GameSettings::instance()->MULTI_MATCH_ROOM(),
                             std::move(done));
}

void SyncManager::StartMatchingmakingClient(int nBetLevel) {
    // A second request while a search, a room or a race is under way is ignored; Disconnect has to
    // bring STATE back to Inactive first.
    if (STATE != Match::Inactive) return;
    STATE = Match::Connecting;
    GameSettings::instance()->m_nBetLevel = nBetLevel;
    STATE = Match::Pregame;
    gameType = NetworkGameType::Matchmaking;
    StartMatchmaker();
    ListRooms([this](bool bSuccess, const std::vector<engine::MatchListing>& matches) {
        // The answer comes later. If Disconnect has set Inactive in the meantime, the list is
        // dropped and nothing is joined or created.
        if (!bSuccess || STATE != Match::Pregame) return;
        if (matches.empty()) {
            // CreateMatch refuses to run in any state but Inactive, so Pregame has to be left
            // before the call.
            STATE = Match::Inactive;
            CreateMatch();
            return;
        }
        std::string text = fmt::format(">> Match list : {0}", matches.size());
        for (const engine::MatchListing& match : matches) {
            text += fmt::format("\n Room : {0}, {1}, {2}", match.name, match.networkId,
                                match.currentSize);
        }
        Log::Debug("{}", text);
        // The first room listed is taken. STATE is still Pregame here, which JoinMatch requires.
        JoinMatch(matches.front().networkId);
    });
}

void SyncManager::GetMatchingListCount(int nBetLevel, std::function<void(int)> callback) {
    GameSettings::instance()->m_nBetLevel = nBetLevel;
    StartMatchmaker();
    ListRooms([this, callback = std::move(callback)](
                  bool /*bSuccess*/, const std::vector<engine::MatchListing>& matches) {
        // Stopped before the callback runs, so that a search started from the callback is not cut
        // off by this stop.
        m_matchmaker.Stop();
        if (callback) callback(static_cast<int>(matches.size()));
    });
}

void SyncManager::CreateMatch() {
    GameSettings::instance()->CreateMultiBlockList();
    if (STATE != Match::Inactive) {
        Log::Error("# Network currently active. Disconnect first.");
        return;
    }
    STATE = Match::Connecting;
    gameType = NetworkGameType::Matchmaking;
    StartMatchmaker();
    // The host listens before it asks for the match, so that the service can tell joiners
    // where to find it.
    const platform::PlatformConfig& config = platform::PlatformServices::Get().Config();
    Settings().port = static_cast<std::uint16_t>(config.raceHostPort);
    if (!StartHost()) {
        // A host that cannot start takes the same path as a refusal by the service: everything is
        // stopped and the screens still get their answer.
        OnMatchCreate(false, {});
        return;
    }
    // A public port of 0 means that none is configured, and the port the server uses is announced
    // instead. Any other value is announced as it stands, even if it differs from raceHostPort.
    const int nPort = config.racePublicPort != 0 ? config.racePublicPort : ServerPort();
    m_matchmaker.CreateMatch(
        GameSettings::instance()->MULTI_MATCH_ROOM(),
        static_cast<int>(GameSettings::MAX_PLAYER_PER_ROOM), true, config.racePublicAddress, nPort,
        [this](bool bSuccess, const engine::MatchInfo& info) { OnMatchCreate(bSuccess, info); });
}

void SyncManager::OnMatchCreate(bool bSuccess, const engine::MatchInfo& info) {
    if (bSuccess) {
        m_matchInfo = info;
        // This opens the door: until STATE is InLobby, OnServerConnect turns away everyone but the
        // host's own client.
        STATE = Match::InLobby;
    } else {
        // The host was started before the service was asked, so a refusal has to take it down
        // again along with the matchmaker.
        StopHost();
        m_matchmaker.Stop();
        STATE = Match::Inactive;
    }
    Log::Debug(">> OnMatchCreate : {0}, {1}", static_cast<int>(STATE), info.networkId);
    // Raised last, so that listeners already see the new STATE and, on success, the stored match.
    ActionMatchMaked(true, info.networkId, bSuccess);
}

void SyncManager::JoinMatch(std::uint64_t networkId) {
    if (STATE != Match::Pregame) {
        Log::Error(
            "# Game not in matching state. Make sure you call StartMatchmakingClient first.");
        return;
    }
    m_matchmaker.JoinMatch(networkId,
                           [this, networkId](bool bSuccess, const engine::MatchInfo& info) {
                               engine::MatchInfo joined = info;
                               // The id that was asked for replaces the one in the answer, so the
                               // stored match and the event carry it whatever the service
                               // returned.
                               joined.networkId = networkId;
                               OnMatchJoined(bSuccess, joined);
                           });
}

void SyncManager::OnMatchJoined(bool bSuccess, const engine::MatchInfo& info) {
    if (STATE != Match::Pregame) {
        // Given up meanwhile: the place taken is handed back.
        if (bSuccess) m_matchmaker.DropConnection(nullptr);
        return;
    }
    // The client starts only once the service has granted a place. If it cannot start, that place
    // is handed back and the join counts as failed.
    if (bSuccess && !StartClient(info.hostAddress, static_cast<std::uint16_t>(info.hostPort))) {
        m_matchmaker.DropConnection(nullptr);
        bSuccess = false;
    }
    if (bSuccess) m_matchInfo = info;
    // A failed join stays in Pregame with the matchmaker running. JoinMatch is still possible from
    // there, but a new StartMatchingmakingClient is ignored until Disconnect has set Inactive.
    STATE = bSuccess ? Match::InLobby : Match::Pregame;
    ActionMatchMaked(false, info.networkId, bSuccess);
}

void SyncManager::ListMatch(bool bListed) {
    // A single-player game has no match to show or hide, and without a running matchmaker there is
    // nobody to tell.
    if (gameType != NetworkGameType::Matchmaking || !m_matchmaker.IsRunning()) return;
    m_matchmaker.SetMatchListed(bListed, [bListed](bool bSuccess) {
        if (bSuccess) Log::Debug(bListed ? "Match shown" : "> Match hidden");
    });
}

// ---- the room ----

void SyncManager::OnServerConnect(NetworkConnection& connection) {
    // The host's own client is no visitor: it is let in whatever the state.
    if (connection.Id() != kHostConnectionId) {
        // The newcomer is already among the connections, so one is subtracted. With a room limit
        // of 4, the fifth connection gives a size of 5 and 4 others, and is refused.
        const std::size_t nOthers = Connections().size() - 1;
        if (nOthers >= GameSettings::MAX_PLAYER_PER_ROOM || STATE != Match::InLobby) {
            Log::Debug(">> refused {}: the room is full or not open", connection.Cid());
            Disconnect(connection);
        }
    }
    NetworkManager::OnServerConnect(connection);
}

void SyncManager::OnClientConnect(NetworkConnection& connection) {
    Log::Debug(">> OnConnect : {0}", connection.Cid());
    SetClientReady();
    // Without arguments this is the base class's AddPlayer; the overload taking an sPlayer only
    // lists a player that already exists.
    AddPlayer();
    if (gameType != NetworkGameType::Singleplayer) {
        GameSettings::eLobbyReturnMode = eLobbyPanel::MUlti;
    }
}

void SyncManager::AddPlayer(sPlayer& player) {
    // An id is an index into the list, so a player listed twice would take up two ids and be
    // counted twice.
    if (std::find(m_PlayerList.begin(), m_PlayerList.end(), &player) != m_PlayerList.end()) return;
    m_PlayerList.emplace_back(&player);
    if (IsServerActive()) UpdatePlayerIDs_S();
    ActionUpdatePlayer(playerCount());
    // A full room needs no countdown, and reaching the minimum starts one. Counts in between
    // change nothing: with limits of 2 and 4, the second player starts it, the third leaves it
    // running and the fourth switches it off. If both limits are equal, the first branch wins.
    if (playerCount() == static_cast<int>(GameSettings::MAX_PLAYER_PER_ROOM)) {
        SetAutoStart(false);
    } else if (playerCount() == static_cast<int>(GameSettings::MIN_PLAYER_PER_ROOM)) {
        SetAutoStart(true);
    }
    // Each newcomer triggers this call on all listed players, so OnEnterGameScene has to bear
    // being called repeatedly on the same player.
    for (const engine::Ref<sPlayer>& each : m_PlayerList) {
        if (each) each->OnEnterGameScene();
    }
}

void SyncManager::RemovePlayer(sPlayer& player) {
    const auto it = std::find(m_PlayerList.begin(), m_PlayerList.end(), &player);
    if (it == m_PlayerList.end()) return;
    m_PlayerList.erase(it);
    // Renumbering closes the gap: when player 1 of 0, 1 and 2 leaves, player 2 becomes player 1.
    // An id is therefore valid only until the next departure.
    if (IsServerActive()) UpdatePlayerIDs_S();
    ActionUpdatePlayer(playerCount());
    if (playerCount() < static_cast<int>(GameSettings::MIN_PLAYER_PER_ROOM)) SetAutoStart(false);
    Log::Debug(">> Remove Player : {0}, Cnt({1})", player.PID(), playerCount());
}

sPlayer* SyncManager::GetPlayerById(int nId) const {
    if (nId < 0 || nId >= playerCount()) return nullptr;
    return m_PlayerList[static_cast<std::size_t>(nId)].Get();
}

void SyncManager::UpdatePlayerIDs_S() {
    // Players already destroyed are dropped first, because the loop below uses each entry without
    // a test and a dead one would also use up an id.
    std::erase_if(m_PlayerList, [](const engine::Ref<sPlayer>& player) { return !player; });
    for (std::size_t i = 0; i < m_PlayerList.size(); ++i) {
        m_PlayerList[i]->SetPlayerId_S(static_cast<int>(i));
    }
}

bool SyncManager::hasSufficientPlayers() const {
    if (isSinglePlayer()) return playerCount() >= 1;
    // Outside single player, readiness alone starts a race only in a full room. A smaller one
    // starts through CountDown.
    return playerCount() >= static_cast<int>(GameSettings::MAX_PLAYER_PER_ROOM);
}

void SyncManager::SetAutoStart(bool bOn) {
    m_mMinAutoStart = bOn;
    m_tCountDown = bOn ? COUNT_DOWN : COUNT_DOWN_OFF;
    // Raised for off as well as on, so screens get the value 11 that hides the countdown without
    // waiting for a frame.
    ActionUpdateTimer(m_tCountDown);
}

void SyncManager::OnActionPlayerSetReady(sPlayer& /*player*/) {
    if (IsServerActive() && IsAllPlayersReadyLobby()) ProgressToGameScene_S();
}

bool SyncManager::IsAllPlayersReadyLobby() const {
    if (!hasSufficientPlayers()) return false;
    // An entry whose player is gone counts as not ready and holds back the start.
    return std::all_of(m_PlayerList.begin(), m_PlayerList.end(),
                       [](const engine::Ref<sPlayer>& p) { return p && p->IS_READY_LOBBY(); });
}

void SyncManager::ClearAllReadyLobby() {
    for (const engine::Ref<sPlayer>& player : m_PlayerList) {
        if (player) player->ClearReadyLobby();
    }
}

void SyncManager::ProgressToGameScene_S() {
    // Cleared before anything else, so that a ready event arriving later does not find everyone
    // still ready and start the race again.
    ClearAllReadyLobby();
    ListMatch(false);
    // Only a request: the scene changes in Update, after the load notices below have been issued.
    m_SceneChangeMode = SceneChangeMode::Game;
    for (const engine::Ref<sPlayer>& player : m_PlayerList) {
        // The 1 is the stage number; ReturnToLobby uses the same call with -1 to announce the
        // lobby.
        if (player) player->RpcPrepareForLoad(1);
    }
}

// ---- every frame ----

void SyncManager::Update() {
    // A pending scene change uses up the frame, so the countdown stands still and cannot start the
    // race a second time.
    if (m_SceneChangeMode != SceneChangeMode::None) {
        CarryOutSceneChange();
        return;
    }
    CountDown(engine::Time::DeltaTime());
}

// Every peer counts on its own to feed its timer display, but only the server acts when the time
// is up.
void SyncManager::CountDown(float dt) {
    if (!m_mMinAutoStart ||
        GameSettings::MIN_PLAYER_PER_ROOM == GameSettings::MAX_PLAYER_PER_ROOM ||
        playerCount() < static_cast<int>(GameSettings::MIN_PLAYER_PER_ROOM)) {
        return;
    }
    // The start comes one frame after the time runs out. With 0.01 s left and a frame of 0.016 s,
    // listeners get -0.006, and the next call goes on to the start below.
    if (m_tCountDown > 0.0f) {
        m_tCountDown -= dt;
        ActionUpdateTimer(m_tCountDown);
        return;
    }
    // Switched off on clients too, so that the end of the countdown is reached once and not in
    // each following frame.
    m_mMinAutoStart = false;
    Log::Debug(">> Start by CountDown");
    if (IsServerActive()) ProgressToGameScene_S();
}

void SyncManager::CarryOutSceneChange() {
    // The request is taken and cleared in one step, so it is carried out once and a new one posted
    // during the change is kept.
    const SceneChangeMode eMode = std::exchange(m_SceneChangeMode, SceneChangeMode::None);
    // Within this class, Game is posted only by ProgressToGameScene_S, whose callers have checked
    // that this peer is the server.
    if (eMode == SceneChangeMode::Game) {
        Log::Debug(">> Server Change Scene To Multi");
        ServerChangeScene(MULTI_SCENE);
        STATE = Match::GameEnter;
        return;
    }
    // With the network already given up there is no server to lead the change, so this peer loads
    // the lobby by itself.
    if (STATE == Match::Inactive) {
        engine::Engine::Current().LoadScene(LOBBY_SCENE);
        return;
    }
    // A connected client loads nothing here, since the server's scene change brings it along; only
    // its STATE moves on.
    if (IsServerActive()) ServerChangeScene(LOBBY_SCENE);
    STATE = isSinglePlayer() ? Match::Pregame : Match::InLobby;
}

void SyncManager::ReturnToLobby() {
    m_SceneChangeMode = SceneChangeMode::Lobby;
    // The request above stands for any peer. The rest is for a server in the race scene: it resets
    // both kinds of readiness and tells the players what is about to load.
    if (!IsServerActive() || (STATE != Match::GameEnter && STATE != Match::GameReady)) return;
    ClearAllReadyLobby();
    ClearAllReadyGame();
    for (const engine::Ref<sPlayer>& player : m_PlayerList) {
        if (player) player->RpcPrepareForLoad(-1);
    }
}

// ---- scene changes ----

void SyncManager::OnClientSceneChanged(NetworkConnection& connection) {
    const std::string scene = SceneName();
    Log::Debug(">> OnClient SceneChanged : {0}", scene);
    NetworkManager::OnClientSceneChanged(connection);
    if (connection.PlayerObject() == nullptr) return;
    if (scene == MULTI_SCENE) {
        STATE = Match::GameEnter;
        for (const engine::Ref<sPlayer>& player : m_PlayerList) {
            if (player) player->OnEnterGameScene();
        }
        return;
    }
    if (scene != LOBBY_SCENE) return;
    if (MsgBox::HasInstance()) {
        MsgBox* box = MsgBox::instance();
        box->StartCoroutine(box->coFadeIn());
    }
    // Inactive is kept, so that a peer which has already left is not put back into a room.
    if (STATE != Match::Inactive) STATE = isSinglePlayer() ? Match::Pregame : Match::InLobby;
    for (const engine::Ref<sPlayer>& player : m_PlayerList) {
        if (player) player->OnEnterLobbyScene();
    }
    // Back in the lobby, the match is given up after a short wait. A room is then in InLobby, so
    // Disconnect hands the match back to the service; a single-player game is in Pregame and just
    // stops its host.
    StartCoroutine(
        coDisconnectLater(IsServerActive() ? SERVER_DISCONNECT_DELAY : CLIENT_DISCONNECT_DELAY));
}

void SyncManager::OnServerSceneChanged(const std::string& scene) {
    if (scene != LOBBY_SCENE) return;
    ListMatch(true);
    ClearNetworkSceneName();
}

engine::Coroutine SyncManager::coDisconnectLater(float fSeconds) {
    co_await engine::WaitForSeconds{fSeconds};
    Disconnect();
}

void SyncManager::LeaveToLobbyAfter(float fSeconds) {
    StartCoroutine(coLeaveToLobby(fSeconds));
}

engine::Coroutine SyncManager::coLeaveToLobby(float fSeconds) {
    co_await engine::WaitForSeconds{fSeconds};
    // Disconnecting first sets STATE to Inactive. ReturnToLobby then skips the notices to other
    // players, and the next Update loads the lobby locally.
    Disconnect();
    ReturnToLobby();
}

// ---- readiness in the race scene ----

bool SyncManager::IsAllPlayersGameEnter_S() const {
    for (const engine::Ref<sPlayer>& player : m_PlayerList) {
        // The player's own report is not enough: its connection must also exist and be ready. A
        // player that is gone counts as not entered.
        if (!player || !player->IS_GAME_ENTER()) return false;
        const NetworkConnection* connection = FindConnection(player->Identity()->OwnerConnection());
        if (connection == nullptr || !connection->IsReady()) return false;
    }
    // An empty list gives true, and so it does in IsAllPlayersGameReady_S; neither checks the
    // number of players as IsAllPlayersReadyLobby does.
    return true;
}

bool SyncManager::IsAllPlayersGameReady_S() const {
    return std::all_of(m_PlayerList.begin(), m_PlayerList.end(),
                       [](const engine::Ref<sPlayer>& p) { return p && p->IS_GAME_READY(); });
}

void SyncManager::ClearAllReadyGame() {
    for (const engine::Ref<sPlayer>& player : m_PlayerList) {
        if (player) player->ClearReadyGame();
    }
}

void SyncManager::ProgressGameEnter_S() {
    for (const engine::Ref<sPlayer>& player : m_PlayerList) {
        if (player) player->AddClientToServer_S();
    }
}

// ---- leaving ----

void SyncManager::Disconnect() {
    if (isSinglePlayer()) {
        StopSingleplayerGame();
    } else {
        StopMatchmakingGame();
    }
}

void SyncManager::StopNetwork() {
    if (IsServerActive()) {
        StopHost();
    } else {
        StopClient();
    }
}

void SyncManager::StopPeer() {
    m_matchmaker.Stop();
    StopNetwork();
    m_matchInfo.reset();
}

void SyncManager::StopMatchmakingGame() {
    switch (STATE) {
        case Match::InLobby:
        case Match::GameEnter:
        case Match::GameReady: {
            // Read before the network stops, because afterwards IsServerActive could no longer
            // tell which side this peer was on.
            const bool bServer = IsServerActive();
            // Set before the service is asked, so that another Disconnect while the answer is
            // pending falls into the Inactive case and does nothing.
            STATE = Match::Inactive;
            // Without a matchmaker or a known match there is nothing to give back, so the peer
            // stops at once.
            if (!m_matchmaker.IsRunning() || !m_matchInfo) {
                Log::Warning(bServer ? "No matchmaker or matchInfo despite being a server in "
                                       "matchmaking state."
                                     : "No matchmaker or matchInfo despite being a client in "
                                       "matchmaking state.");
                StopPeer();
                return;
            }
            // The race's connections close at once: a host that changed scene before the
            // service answered took the race's objects from the others while still connected,
            // and they never learnt it had left. The match is given back when the service
            // answers.
            StopNetwork();
            auto done = [this, bServer](bool bSuccess) {
                // The messages need the match id, so they come before StopPeer, which forgets the
                // match. The matchmaker is stopped whether the service agreed or not.
                if (!bSuccess) {
                    if (bServer) {
                        Log::Error("# Failed to terminate matchmaking game. {0}",
                                   m_matchInfo ? m_matchInfo->networkId : 0);
                    } else {
                        Log::Warning("Failed to disconnect from matchmaking game.\n{0}",
                                     m_matchInfo ? m_matchInfo->networkId : 0);
                    }
                }
                StopPeer();
            };
            // The host ends the match for everyone, while a client gives up only its own place.
            if (bServer) {
                m_matchmaker.DestroyMatch(done);
            } else {
                m_matchmaker.DropConnection(done);
            }
            return;
        }
        // CreateMatch is waiting for the service and its host may already be running, so the
        // matchmaker and the network both stop.
        case Match::Connecting:
            StopPeer();
            break;
        case Match::Pregame:
            if (IsServerActive()) {
                Log::Error("# Server should never be in this state.");
            } else {
                // While searching or joining, a client has no connection to a host yet, so
                // stopping the matchmaker is enough.
                m_matchmaker.Stop();
            }
            break;
        case Match::Inactive:
            break;
    }
    STATE = Match::Inactive;
}

void SyncManager::StartSinglePlayerMode() {
    if (STATE != Match::Inactive) Log::Warning("Network currently active. Disconnect first.");
    STATE = Match::Pregame;
    gameType = NetworkGameType::Singleplayer;
    GameSettings::instance()->CreateMultiBlockList();
    StartSinglePlayerHost();
}

void SyncManager::StopSingleplayerGame() {
    switch (STATE) {
        case Match::Pregame:
        case Match::Connecting:
        case Match::GameEnter:
        case Match::GameReady:
            StopHost();
            break;
        case Match::InLobby:
            Log::Warning("Single player game in lobby state. This should never happen");
            break;
        case Match::Inactive:
            break;
    }
    STATE = Match::Inactive;
}

// ---- notifications ----

void SyncManager::OnServerDisconnect(NetworkConnection& connection) {
    Log::Debug("## OnServer::Disconnect : {0}", connection.Cid());
    NetworkManager::OnServerDisconnect(connection);
    // Someone leaving the lobby cancels the readiness of those who stay, so they have to confirm
    // again for the changed room.
    if (STATE == Match::InLobby) ClearAllReadyLobby();
}

void SyncManager::OnClientDisconnect(NetworkConnection& connection) {
    Log::Debug(">> OnClient::Disconnect : {0}", connection.Cid());
    NetworkManager::OnClientDisconnect(connection);
    ActionDisconnect();
}

void SyncManager::OnClientError(NetworkConnection& connection, int errorCode) {
    Log::Warning("OnClientError");
    NetworkManager::OnClientError(connection, errorCode);
}

void SyncManager::OnServerError(NetworkConnection& connection, int errorCode) {
    Log::Warning("# OnServerError : {0}", errorCode);
    NetworkManager::OnServerError(connection, errorCode);
    ActionServerError(&connection, errorCode);
}

void SyncManager::OnDropConnection() {
    NetworkManager::OnDropConnection();
    Log::Debug(">> OnDropConnection");
    ActionMatchDrop();
}

void SyncManager::OnStartServer() {
    NetworkManager::OnStartServer();
    ClearNetworkSceneName();
}

void SyncManager::OnStopServer() {
    NetworkManager::OnStopServer();
    Log::Debug(">> OnStopServer");
    // On a host both the server and the client side stop. Whichever handler runs first destroys
    // the players and empties the list, and the other finds nothing left to do.
    for (const engine::Ref<sPlayer>& player : m_PlayerList) {
        if (player) engine::Destroy(&player->gameObject());
    }
    m_PlayerList.clear();
    ClearNetworkSceneName();
}

void SyncManager::OnStopClient() {
    NetworkManager::OnStopClient();
    for (const engine::Ref<sPlayer>& player : m_PlayerList) {
        if (player) engine::Destroy(&player->gameObject());
    }
    m_PlayerList.clear();
    // Raised after the list is emptied, so listeners that ask for playerCount() get 0.
    ActionStopClient();
}

void SyncManager::OnServerRemovePlayer(NetworkConnection& connection, engine::GameObject& player) {
    Log::Debug("## OnServer RemovePlayer");
    NetworkManager::OnServerRemovePlayer(connection, player);
    // RemovePlayer ignores a player that is no longer listed; otherwise the remaining ones get new
    // ids and the screens a new count.
    if (auto* networkPlayer = player.GetComponent<sPlayer>()) RemovePlayer(*networkPlayer);
}
