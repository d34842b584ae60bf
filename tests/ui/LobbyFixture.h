// The game started headless through its start scene into the lobby, with scripted input:
// clicks land on an object's place, the back key is Escape. Progress can be stored before
// the lobby opens; the day's first start is already taken unless asked otherwise, so that
// the daily wheel stays shut.
#pragma once

#include <functional>
#include <string>

#include "app/CommonManager.h"
#include "app/GameContent.h"
#include "app/MsgBox.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPointerTarget.h"
#include "engine/ui/UIScreen.h"
#include "modes/GameSettings.h"
#include "platform/LocalAnalytics.h"
#include "platform/LocalGameServices.h"
#include "platform/PlatformServices.h"
#include "ranking/GameServiceManager.h"
#include "ranking/gRankManager.h"
#include "support/HeadlessGame.h"
#include "support/ScriptedPlayer.h"
#include "ui/LobbyManager.h"

namespace ui_test {

struct LobbyOptions {
    bool firstStartOfDay = false;
    std::string language = "English";
    eLobbyPanel returnTo = eLobbyPanel::Home;
    std::function<void()> store = {};  // writes progress before the lobby opens
    bool signIn = false;  // signed in to the local game services, every board registered
};

struct LobbyGame {
    testing_support::HeadlessGame game;
    testing_support::ScriptedPlayer player{game};

    explicit LobbyGame(const LobbyOptions& options = {})
        : game({.systemLanguage = options.language, .registerGame = true}) {
        if (!options.firstStartOfDay) PrefsManager::IsFirstLoginToday();
        if (options.store) options.store();
        GameSettings::eLobbyReturnMode = options.returnTo;
        game.Engine().LoadSceneNow(kStartSceneName);
        game.RunFrames(3);
        // Once the tables are read: the stages' boards come from them.
        if (options.signIn) SignIn();
    }
    ~LobbyGame() { GameSettings::eLobbyReturnMode = eLobbyPanel::Home; }

    LobbyManager& Lobby() { return *LobbyManager::instance(); }
    platform::LocalGameServices& Services() {
        return dynamic_cast<platform::LocalGameServices&>(
            platform::PlatformServices::Get().Games());
    }
    void SignIn() {
        GameServiceManager::instance();
        game.RunFrames(2);  // sign-in asked, then answered
        Services().RegisterBoards(gRankManager::instance()->BoardOrders());
    }
    std::string Scene() { return game.Engine().ActiveScene().Name(); }

    // Press and release over the object's place, then a few frames for what follows.
    void Click(const engine::GameObject& object) {
        const engine::Vector2 at =
            engine::RenderWorld::ReferenceToScreen(object.transform().Position().XY());
        player.TapIn(0, 1, at);
        player.RunFrames(3);
    }
    void Click(const std::string& path) {
        engine::GameObject* object = engine::Find(path);
        ASSERT_NE(object, nullptr) << path;
        Click(*object);
    }
    void Back() {
        player.Script().Press(player.NextFrame(), {}, engine::InputButton::KeyEscape);
        player.Script().Release(player.NextFrame() + 1, {}, engine::InputButton::KeyEscape);
        player.RunFrames(3);
    }
    void Seconds(float seconds) { game.RunFrames(static_cast<int>(seconds * 50.0f + 0.5f)); }

    // The name of the object the keys' focus stands on; empty when none.
    std::string Focused() {
        for (const engine::UIEventSystem* events : engine::UIScreen::Get().EventSystems()) {
            if (const engine::UIPointerTarget* target = events->Focus().Focused()) {
                return target->gameObject().Name();
            }
        }
        return "";
    }
    // Walks the focus down, up, right and left, each way until it stands on that object.
    bool Reach(const std::string& name) {
        for (engine::InputButton key :
             {engine::InputButton::KeyDown, engine::InputButton::KeyUp,
              engine::InputButton::KeyRight, engine::InputButton::KeyLeft}) {
            for (int i = 0; i < 8 && Focused() != name; ++i) player.Key(key);
        }
        return Focused() == name;
    }

    // The status bar's text, or empty when it is not up.
    std::string StatusBar() {
        MsgBox* box = MsgBox::instance();
        return box->ShownTab() == MsgBox::TAB_BAR ? box->m_Bar.labelText->Text() : "";
    }
    bool BoxShown() { return MsgBox::instance()->ShownTab() == MsgBox::TAB_BOX; }

    platform::LocalAnalytics& Analytics() {
        return dynamic_cast<platform::LocalAnalytics&>(
            platform::PlatformServices::Get().AnalyticsEvents());
    }
    // The events of that name, each as its int parameter of that name.
    std::vector<std::int64_t> Events(const std::string& name, const std::string& param) {
        std::vector<std::int64_t> values;
        for (const auto& event : Analytics().Events()) {
            if (event.name != name) continue;
            for (const auto& [key, value] : event.parameters) {
                if (key == param) values.push_back(std::get<std::int64_t>(value));
            }
        }
        return values;
    }
};

inline bool Shown(const engine::GameObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}
inline bool Shown(const engine::Component* component) {
    return component != nullptr && component->gameObject().ActiveInHierarchy();
}
inline std::string TextOf(const engine::UILabel* label) {
    return label != nullptr ? label->Text() : "<no label>";
}

}  // namespace ui_test
