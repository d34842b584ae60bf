/*
 * Brings up the app's managers in a headless engine and checks the state they leave behind: scenes
 * and their history, singletons, screen size and language. Tests that need the real scenes use
 * GameWithContent, load the start scene and run two frames to arrive in the lobby. Scene changes
 * asked for through CommonManager are read back after a further frame. Global keeps its language
 * and scale in static members, which outlive a single game, so each test sets up the state it
 * reads.
 */
#include <gtest/gtest.h>

#include "app/CommonManager.h"
#include "app/GameContent.h"
#include "app/Global.h"
#include "app/LoginManager.h"
#include "data/PrefsManager.h"
#include "modes/GameSettings.h"
#include "support/HeadlessGame.h"

namespace {

// registerGame adds the game's own scenes and templates. Tests that register what they need
// themselves build a plain HeadlessGame instead.
testing_support::HeadlessGame GameWithContent(
    engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop) {
    return testing_support::HeadlessGame({.platform = platform, .registerGame = true});
}

struct Counted : engine::Component {
    // Shared by the whole process, so a test must set it to zero before counting.
    static inline int nCreated = 0;
    Counted() { ++nCreated; }
};

}  // namespace

// Outside the anonymous namespace so that their full names are plain.
class Placed : public SceneSingleton<Placed> {};
class OnDemand : public SceneSingleton<OnDemand> {};

TEST(Startup, ReachesTheLobbyWithTheSharedManagers) {
    auto game = GameWithContent();
    ASSERT_TRUE(game.Engine().LoadSceneNow(kStartSceneName));
    game.RunFrames(2);

    EXPECT_EQ(game.Engine().ActiveScene().Name(), "Lobby");
    CommonManager* common = CommonManager::instance();
    // The start scene leaves no trace in the history: the previous scene is empty although the
    // lobby was reached through it.
    EXPECT_EQ(common->strScenePrev, "");
    EXPECT_EQ(common->strSceneCur, "Lobby");
    for (const char* name : {"MsgBoxPanel", "BasicManager", "StageManager", "Singleton Global"}) {
        engine::GameObject* object = engine::Find(name);
        ASSERT_NE(object, nullptr) << name;
        // Objects in the persistent scene survive scene loads, so the managers must live there and
        // not in the lobby.
        EXPECT_EQ(&object->GetScene(), &game.Engine().PersistentScene()) << name;
    }
    EXPECT_EQ(&common->gameObject(), engine::Find("BasicManager"));
    EXPECT_TRUE(engine::Screen::IsNeverSleep());
    EXPECT_EQ(engine::Application::TargetFrameRate(), 50);
    EXPECT_EQ(PrefsManager::instance()->INSTALL_APK_VERSION(), 20304);
    EXPECT_EQ(GameSettings::instance()->STAGE_NO(), 1);
}

TEST(Startup, CheckInitSettingWorksOncePerRun) {
    auto game = GameWithContent();
    Counted::nCreated = 0;
    // Puts a counting template in place of the message box. Each instance made from it adds a
    // Counted, so the counter tells how often the setup really ran.
    game.Engine().Templates().Register(
        "MsgBoxPanel", [](engine::GameObject& root) { root.AddComponent<Counted>(); });
    EXPECT_TRUE(Global::instance()->CheckInitSetting());
    EXPECT_FALSE(Global::instance()->CheckInitSetting());
    EXPECT_FALSE(Global::instance()->CheckInitSetting());
    EXPECT_EQ(Counted::nCreated, 1);
}

TEST(SceneSingleton, FoundInSceneCreatedOnDemandAndEmptiedWithItsScene) {
    testing_support::HeadlessGame game;
    // The component sits on an object called "Manager", so instance() has to find it by type. Had
    // it made its own, the object would be "Singleton Placed".
    game.Engine().RegisterScene(
        "WithManager", [](engine::Scene&) { engine::NewObject("Manager").AddComponent<Placed>(); });
    game.Engine().RegisterScene("Other", [](engine::Scene&) {});

    game.Engine().LoadSceneNow("WithManager");
    Placed* placed = Placed::instance();
    EXPECT_EQ(&placed->gameObject(), engine::Find("Manager"));

    OnDemand* created = OnDemand::instance();
    EXPECT_EQ(created->gameObject().Name(), "Singleton OnDemand");
    EXPECT_EQ(OnDemand::instance(), created);

    // LoadScene waits for the next frame, unlike LoadSceneNow, so the old scene's objects are gone
    // only after RunFrames.
    game.Engine().LoadScene("Other");
    game.RunFrames(1);
    EXPECT_FALSE(Placed::HasInstance());       // died with its scene
    EXPECT_EQ(OnDemand::instance(), created);  // kept across loads
    // With the placed one gone, instance() must not return the dead pointer. It makes a new
    // object, now under the generated name.
    Placed* again = Placed::instance();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject().Name(), "Singleton Placed");
}

TEST(Resolution, BranchesByPlatformAndScale) {
    // globalFirst tells whether Global exists before LoginManager is added. log is a piece of the
    // expected log line, or nullptr when none is checked.
    struct Case {
        const char* name;
        engine::RuntimePlatform platform;
        int width, height;
        bool globalFirst;
        int expectWidth, expectHeight;
        bool expectFull;
        const char* log;
    };
    using P = engine::RuntimePlatform;
    // On Android the height follows from the width at 16:9 and the device's own height is ignored:
    // 1024 * 9 / 16 = 576, and 960 gives 540. With Global present a large screen drops to 1280 x
    // 720, even a tall one. Without it the width stays, so 1920 x 1200 becomes 1920 x 1080. The
    // other platforms keep their size and stay windowed.
    const Case cases[] = {
        {"before Global the width is kept", P::Android, 1024, 768, false, 1024, 576, true,
         "> change resolution : 1024 x 768 -> 1024 x 576"},
        {"small device keeps width", P::Android, 960, 600, true, 960, 540, true,
         "> change resolution : 960 x 600 -> 960 x 540"},
        {"large device with Global", P::Android, 2560, 1600, true, 1280, 720, true,
         "> change resolution : 2560 x 1600 -> 1280 x 720"},
        {"tall large device with Global", P::Android, 1600, 2560, true, 1280, 720, true,
         "-> 1280 x 720"},
        {"large device before Global", P::Android, 1920, 1200, false, 1920, 1080, true,
         "-> 1920 x 1080"},
        {"desktop window keeps its size", P::Desktop, 1920, 1080, true, 1920, 1080, false,
         "> resolution : 1920 x 1080"},
        {"other platforms", P::Other, 800, 600, true, 800, 600, false, nullptr},
    };
    for (const Case& c : cases) {
        testing_support::HeadlessGame game(
            {.platform = c.platform, .screenWidth = c.width, .screenHeight = c.height});
        if (c.globalFirst) Global::instance();
        engine::LogCapture log;
        // Adding the component is enough to set the resolution, as no frame is run before the
        // checks.
        engine::NewObject("Login").AddComponent<LoginManager>();
        EXPECT_EQ(engine::Screen::Width(), c.expectWidth) << c.name;
        EXPECT_EQ(engine::Screen::Height(), c.expectHeight) << c.name;
        EXPECT_EQ(engine::Screen::FullScreen(), c.expectFull) << c.name;
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(c.log)) << c.name;
        }
    }
}

TEST(SceneFlow, GameModesGoToTheirScenesAndHistoryFollows) {
    const std::pair<GameMode, const char*> cases[] = {{GameMode::Level, "Game"},
                                                      {GameMode::Weekly, "Game"},
                                                      {GameMode::Quest, "Quest"},
                                                      {GameMode::Multi, "Game"}};
    // Three of the modes share the scene "Game", so the scene alone cannot show that the right
    // mode was set. GAME_MODE() is compared as well.
    for (const auto& [mode, scene] : cases) {
        auto game = GameWithContent();
        game.Engine().LoadSceneNow(kStartSceneName);
        game.RunFrames(2);
        CommonManager::instance()->ChangeGameScene(mode);
        game.RunFrames(1);
        EXPECT_EQ(game.Engine().ActiveScene().Name(), scene);
        EXPECT_EQ(GameSettings::instance()->GAME_MODE(), mode);
        EXPECT_EQ(CommonManager::instance()->strScenePrev, "Lobby");
        EXPECT_EQ(CommonManager::instance()->strSceneCur, scene);
    }
}

TEST(SceneFlow, UnknownSceneIsLoggedAndChangesNothing) {
    auto game = GameWithContent();
    game.Engine().LoadSceneNow(kStartSceneName);
    game.RunFrames(2);
    engine::LogCapture log;
    // The history may move only when a scene really loads. If it were written on request, the
    // current scene would read "Nowhere" while the lobby is still up.
    CommonManager::instance()->ChangeScene("Nowhere");
    game.RunFrames(1);
    EXPECT_TRUE(log.Contains("unknown scene : Nowhere"));
    EXPECT_EQ(game.Engine().ActiveScene().Name(), "Lobby");
    EXPECT_EQ(CommonManager::instance()->strSceneCur, "Lobby");
    EXPECT_EQ(CommonManager::instance()->strScenePrev, "");
}

TEST(SceneFlow, LobbyTestKnowsLobbyAndSpecial) {
    const std::pair<const char*, bool> cases[] = {
        {"Lobby", true}, {"Special", true}, {"Game", false}, {"Multi", false}};
    auto game = GameWithContent();
    // An empty scene will do, since the lobby test goes by the name.
    game.Engine().RegisterScene("Special", [](engine::Scene&) {});
    for (const auto& [scene, lobby] : cases) {
        game.Engine().LoadSceneNow(scene);
        EXPECT_EQ(CommonManager::instance()->IS_LOBBY_SCENE(), lobby) << scene;
        // The std::string makes this compare the text and not two pointers.
        EXPECT_EQ(CommonManager::instance()->IS_MULTI_SCENE(), std::string(scene) == "Multi");
    }
}

TEST(Language, DeviceLanguageOrEnglish) {
    const std::pair<const char*, const char*> cases[] = {
        {"Korean", "Korean"}, {"French", "French"}, {"Spanish", "English"}, {"Unknown", "English"}};
    for (const auto& [device, expected] : cases) {
        testing_support::HeadlessGame game({.systemLanguage = device});
        // Creating Global picks the language from the device, and one that the game does not have
        // falls back to English.
        Global::instance();
        EXPECT_EQ(Global::LANG_CODE, expected) << device;
        EXPECT_EQ(Global::IsKoreanLang(), std::string(expected) == "Korean");
    }
}

TEST(Language, UpdateLangCodeChangesOnlyToAnotherLanguage) {
    // No game is built here, so the static code has to be given a known start. It is put back at
    // the end for tests that run later in the same process.
    Global::LANG_CODE = "English";
    EXPECT_FALSE(Global::UpdateLangCode(0));
    EXPECT_EQ(Global::LANG_CODE, "English");
    EXPECT_TRUE(Global::UpdateLangCode(2));
    EXPECT_EQ(Global::LANG_CODE, "Japanese");
    // 5 and -1 lie outside the language list. They must report no change and leave Japanese in
    // place.
    EXPECT_FALSE(Global::UpdateLangCode(5));
    EXPECT_FALSE(Global::UpdateLangCode(-1));
    EXPECT_EQ(Global::LANG_CODE, "Japanese");
    Global::LANG_CODE = "English";
}

TEST(Global, ScaleFactorsFromTheScreen) {
    testing_support::HeadlessGame game({.screenWidth = 1920, .screenHeight = 1080});
    Global* global = Global::instance();
    // The factors are measured against 1280 x 720: 1920 / 1280 = 1.5 and 1080 / 720 = 1.5.
    EXPECT_FLOAT_EQ(Global::ScaleFactor_Width, 1.5f);
    EXPECT_FLOAT_EQ(Global::ScaleFactor_Height, 1.5f);
    EXPECT_FALSE(Global::IS_ADMIN_VIEW);
    EXPECT_EQ(global->PATH_ADS(), engine::Application::PersistentDataPath() + "/Ads/");
}
