// The remote settings' panels (update button, top image, start and exit boxes) over the
// game's own lobby: one hit test with the lobby's widgets, clear of its top bar and buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/LoginManager.h"
#include "engine/core/Device.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "platform/LocalDeviceFacts.h"
#include "services/RemoteManager.h"
#include "services/ServicesFixture.h"
#include "ui/LevelPanel.h"
#include "ui/LobbyFixture.h"
#include "ui/OptionPanel.h"

using ui_test::LobbyGame;
using ui_test::Shown;

namespace {

// The lobby after the remote settings given have come in, with the promoted apps' images
// (app 1's top image, app 2's centre image) already downloaded.
struct RemoteLobby : LobbyGame {
    explicit RemoteLobby(const std::string& json, eLobbyPanel returnTo = eLobbyPanel::Home,
                         int nLevel = 1)
        : LobbyGame({.returnTo = returnTo, .store = [json, nLevel] {
                         platform::PlatformServices::Get().Configure({});
                         const std::string data = engine::Application::PersistentDataPath();
                         std::filesystem::create_directories(data + "/config");
                         std::ofstream(data + "/config/remote.json") << json;
                         services_test::WriteImage(data + "/Ads/AdTop_HopFrog.png");
                         services_test::WriteImage(data + "/Ads/AdCenter_StackUp.jpg");
                         PrefsManager::DB_LEVEL(nLevel);
                     }}) {
        game.RunFrames(5);
        remote = RemoteManager::instance();
    }

    void ClickAt(engine::Vector2 reference) {
        player.TapIn(0, 1, engine::RenderWorld::ReferenceToScreen(reference));
        player.RunFrames(3);
    }
    engine::Vector2 Centre(const engine::GameObject& object) {
        return object.transform().Position().XY();
    }
    const std::vector<std::string>& StorePages() {
        return dynamic_cast<platform::LocalDeviceFacts&>(platform::PlatformServices::Get().Device())
            .OpenedPages();
    }
    int TopImageClicks() { return static_cast<int>(Events("ClickMyAds", "AdNo").size()); }

    RemoteManager* remote = nullptr;
};

}  // namespace

TEST(RemotePanels, TheUpdateButtonAndTheTopImageLeaveTheLobbysTopBarAndButtonsClear) {
    struct Case {
        const char* json;
        engine::GameObject* (*shown)(RemoteManager&);
    };
    const Case cases[] = {
        {R"({"Version": 20305})", [](RemoteManager& r) { return r.objUpdateBtn.Get(); }},
        {R"({"MyAds_Top": 1})", [](RemoteManager& r) { return &r.textureAdTop->gameObject(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        RemoteLobby g(c.json);
        engine::GameObject* panel = c.shown(*g.remote);
        ASSERT_TRUE(Shown(panel));
        const engine::UIRect area = panel->GetComponent<engine::UISprite>()->ReferenceRect();

        engine::GameObject* home = engine::Find("LobbyManager/Home");
        ASSERT_NE(home, nullptr);
        std::vector<engine::UIWidget*> lobby{
            engine::Find("LobbyManager/Home/Ticket/sprBack")->GetComponent<engine::UIWidget>()};
        for (engine::UIButton* button : home->GetComponentsInChildren<engine::UIButton>()) {
            if (Shown(button))
                lobby.push_back(button->gameObject().GetComponent<engine::UIWidget>());
        }
        ASSERT_GE(lobby.size(), 5u);
        for (const engine::UIWidget* widget : lobby) {
            EXPECT_FALSE(area.Overlaps(widget->ReferenceRect())) << widget->gameObject().Name();
        }

        // A click on it is its own and no one else's.
        g.ClickAt(g.Centre(*panel));
        EXPECT_EQ(g.StorePages().size(), 1u);
        EXPECT_FALSE(Shown(g.Lobby().m_OptionPanel.Get()));
    }
}

// The exit box stands over part of the Play button: a click on the box's face goes nowhere.
TEST(RemotePanels, AClickOnABoxDoesNotReachTheLobbyUnderIt) {
    RemoteLobby g(R"({"MyAds_Exit": 2})");
    g.Click("LobbyManager/Home/btnExit");
    ASSERT_TRUE(g.remote->IsExitBoxShown());
    const engine::UIRect play = engine::Find("LobbyManager/Home/btnLevel")
                                    ->GetComponent<engine::UIWidget>()
                                    ->ReferenceRect();
    const engine::Vector2 faceOverPlay{365.0f, (play.min.y + play.max.y) / 2};  // off the image
    g.ClickAt(faceOverPlay);
    EXPECT_FALSE(Shown(g.Lobby().m_LevelPanel.Get()));
    EXPECT_TRUE(g.StorePages().empty());
    EXPECT_FALSE(g.game.Engine().QuitRequested());
}

TEST(RemotePanels, AMessageBoxOrTheRatingPromptKeepsClicksFromTheTopImage) {
    for (const bool bRating : {false, true}) {
        SCOPED_TRACE(bRating ? "rating prompt" : "message box");
        // At stage 16, back from a stage, the rating prompt comes up.
        RemoteLobby g(R"({"MyAds_Top": 1})", bRating ? eLobbyPanel::Level : eLobbyPanel::Home,
                      bRating ? 16 : 1);
        ASSERT_TRUE(g.remote->IsTopImageShown());
        if (!bRating)
            MsgBox::instance()->ShowMsgBox(eString::TRY_FAIL, MsgType::MB_OK, nullptr, "");
        g.game.RunFrames(2);
        g.ClickAt(g.Centre(g.remote->textureAdTop->gameObject()));
        EXPECT_EQ(g.TopImageClicks(), 0);
        EXPECT_TRUE(g.StorePages().empty());
    }
}

// Settings that come in during a race show nothing over it; the lobby shows them later.
TEST(RemotePanels, TheUpdateButtonWaitsForTheLobby) {
    testing_support::HeadlessGame game{{.registerGame = true}};
    platform::PlatformServices::Get().Configure({});
    std::filesystem::create_directories(game.DataPath() + "/config");
    std::ofstream(game.DataPath() + "/config/remote.json") << R"({"Version": 20305})";
    LoginManager::DIRECT_PLAY = LoginManager::cDirectPlay{GameMode::Level, 3};
    game.Engine().LoadSceneNow(kStartSceneName);
    RemoteManager* remote = RemoteManager::instance();
    game.RunFrames(10);
    LoginManager::DIRECT_PLAY.reset();
    ASSERT_EQ(game.Engine().ActiveScene().Name(), "Game");
    ASSERT_TRUE(remote->REMOTE_INITED());
    EXPECT_FALSE(remote->IsUpdateButtonShown());

    GameSettings::eLobbyReturnMode = eLobbyPanel::Home;
    CommonManager::instance()->ChangeScene("Lobby");
    game.RunFrames(5);
    EXPECT_TRUE(remote->IsUpdateButtonShown());
}
