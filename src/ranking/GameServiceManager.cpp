/*
 * Drives the sign-in: Start asks the platform services, OnAuthenticated takes the answer, and
 * after a failure a due time in m_retryAt makes Update ask again. Success stores the display name
 * first and then builds the boards. CloudManager is set up after each answer, or straight from
 * Start when there are no game services.
 */
#include "ranking/GameServiceManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/PlatformServices.h"
#include "ranking/gRankManager.h"
#include "services/CloudManager.h"

void GameServiceManager::Awake() {
    SceneSingleton<GameServiceManager>::Awake();
    m_bConnected = false;
}

void GameServiceManager::Start() {
    if (!platform::PlatformServices::Get().Games().IsAvailable()) {
        engine::Log::Warning("# game services not available; playing without leaderboards");
        CloudManager::instance()->InitSetup(false);
        return;
    }
    AuthenticateUser();
}

void GameServiceManager::Update() {
    if (m_bConnected || m_retryAt < 0.0 || engine::Time::RealtimeSinceStartup() < m_retryAt) return;
    // Cleared before asking, so that a slow answer does not bring another request on the next
    // frame.
    m_retryAt = -1.0;
    engine::Log::Debug("> Authenticate Retry {0}", m_nRetries);
    AuthenticateUser();
}

double GameServiceManager::RetryDelay(int retry) {
    // The shift stops at 6, where 5 * 64 = 320 is cut to 300; retry 7 waits 300 too.
    return std::min(300.0, 5.0 * double(1 << std::min(retry, 6)));
}

void GameServiceManager::AuthenticateUser() {
    platform::GameServices& games = platform::PlatformServices::Get().Games();
    const platform::LocalUser& user = games.User();
    if (user.signedIn && !user.id.empty()) {
        engine::Log::Debug("> Local user Already Loaded");
        // Signed in before the game asked: still this run's sign-in, so the boards exist.
        if (!m_bConnected) OnAuthenticated(true, "");
        return;
    }
    // The callback holds a Ref and does nothing if this object is gone when the answer comes.
    games.Authenticate(
        [self = engine::Ref<GameServiceManager>(this)](bool bSuccess, std::string error) {
            if (GameServiceManager* live = self.Get()) live->OnAuthenticated(bSuccess, error);
        });
}

void GameServiceManager::OnAuthenticated(bool bSuccess, const std::string& strError) {
    if (bSuccess) {
        LoadLocalUser();
        Connected();
    } else {
        engine::Log::Debug("> Authenticate Fail : {0}", strError);
        if (platform::PlatformServices::Get().Games().RetriesSignIn() &&
            m_nRetries < kSignInRetries) {
            // The delay uses the count before it is raised, so the first failure waits 5 seconds.
            m_retryAt = engine::Time::RealtimeSinceStartup() + RetryDelay(m_nRetries++);
        }
    }
    CloudManager::instance()->InitSetup(bSuccess);
}

void GameServiceManager::LoadLocalUser() {
    const platform::LocalUser& user = platform::PlatformServices::Get().Games().User();
    DataManager* data = DataManager::instance();
    data->SERVICE_USER_NAME(user.displayName);
    engine::Log::Debug("> LoadLocalUser : {0} ({1})", user.displayName, data->COUNTRY_CODE());
}

void GameServiceManager::Connected() {
    // The boards come before the flag and the event, so that listeners find them built.
    gRankManager::instance()->InitRank();
    m_bConnected = true;
    ActionServiceConnected();
}
