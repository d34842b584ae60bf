// Game services kept by tekko-server: sign-in, the server's boards, their pages and score
// reports over HTTP. Requests go out on a worker thread; completions arrive on the main
// thread. The token the server hands out at the first sign-in is kept in the data folder,
// readable by the player alone, and sent with every later sign-in and report; it is never
// logged.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/net/HttpWorker.h"
#include "platform/GameServices.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/PlatformConfig.h"

namespace platform {

class RemoteGameServices final : public GameServices {
  public:
    // The config's servicesUrl names the server; an unusable one leaves the services
    // unavailable. installId is the player's id there: this installation's own random id, so
    // that two players of the same name never share one.
    RemoteGameServices(const PlatformConfig& config, MainThreadDispatcher& dispatcher,
                       const std::string& installId);
    ~RemoteGameServices() override;

    bool IsAvailable() const override { return m_worker != nullptr; }
    const LocalUser& User() const override { return m_user; }
    // Signs in and then reads the server's board list: both or a failure.
    void Authenticate(Completion done) override;
    // Nothing for a board the server did not list at sign-in.
    std::unique_ptr<Leaderboard> CreateLeaderboard(const std::string& id) override;
    void ReportScore(const std::string& id, std::int64_t value, Completion done) override;
    bool RetriesSignIn() const override { return true; }

    std::string TokenFile() const;

  private:
    friend class RemoteLeaderboard;

    void Send(engine::HttpWorker::Job job);
    void Refuse(Completion done, std::string error);
    void KeepToken(const std::string& token);

    MainThreadDispatcher& m_dispatcher;
    std::string m_strDataFolder;
    LocalUser m_user;
    std::string m_strToken;
    std::set<std::string> m_boards;
    // Answers still on their way see through it whether the services are still there.
    std::shared_ptr<RemoteGameServices*> m_self;
    std::unique_ptr<engine::HttpWorker> m_worker;
};

}  // namespace platform
