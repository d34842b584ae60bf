// Signs the player in to the game services at start, takes the display name into the player
// data, builds the leaderboards and tells the screens waiting for them. Whether or not
// sign-in works, the cloud services start afterwards.
#pragma once

#include "app/SceneSingleton.h"
#include "engine/core/Event.h"

class GameServiceManager : public SceneSingleton<GameServiceManager> {
  public:
    static inline engine::Event<> ActionServiceConnected;

    void Awake() override;
    void Start() override;

    bool IS_CONNECTED() const { return m_bConnected; }

    void AuthenticateUser();
    void LoadLocalUser();
    void Connected();

  private:
    void OnAuthenticated(bool bSuccess, const std::string& strError);

    bool m_bConnected = false;
};
