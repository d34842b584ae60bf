// Signs the player in to the game services at start, takes the display name into the player
// data, builds the leaderboards and tells the screens waiting for them. Whether or not
// sign-in works, the cloud services start afterwards. A sign-in that failed on services
// that may come back (a server out of reach) is tried again later, each wait twice the last,
// a bounded number of times.
#pragma once

#include "app/SceneSingleton.h"
#include "engine/core/Event.h"

class GameServiceManager : public SceneSingleton<GameServiceManager> {
  public:
    static inline engine::Event<> ActionServiceConnected;

    void Awake() override;
    void Start() override;
    void Update() override;

    bool IS_CONNECTED() const { return m_bConnected; }

    void AuthenticateUser();
    void LoadLocalUser();
    void Connected();

    static constexpr int kSignInRetries = 8;
    // Seconds before the given retry (0 for the first): 5, 10, 20... at most 300.
    static double RetryDelay(int retry);

  private:
    void OnAuthenticated(bool bSuccess, const std::string& strError);

    bool m_bConnected = false;
    int m_nRetries = 0;
    double m_retryAt = -1.0;  // real time of the next sign-in try; negative: none due
};
