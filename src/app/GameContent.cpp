#include "app/GameContent.h"

#include "app/CommonManager.h"
#include "app/DontDestroy.h"
#include "app/GameString.h"
#include "app/LoginManager.h"
#include "app/MsgBox.h"
#include "app/SoundManager.h"
#include "creature/CreatureComponents.h"
#include "creature/EffectTemplates.h"
#include "creature/TekkoTemplates.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIEventSystem.h"
#include "multi/MultiTemplates.h"
#include "services/AdsManager.h"
#include "stage/BackGroundTemplates.h"
#include "stage/StageComponents.h"
#include "stage/StageManager.h"
#include "tables/TableManager.h"
#include "ui/CharSlot.h"
#include "ui/LobbyBackdrop.h"
#include "ui/LobbyManager.h"
#include "ui/Review.h"
#include "ui/game/GameSceneContent.h"
#include "ui/game/GameTutorial.h"
#include "ui/multi/MultiSceneContent.h"
#include "ui/quest/QuestSceneContent.h"

namespace {

constexpr int kLayerGrap = 8;
constexpr int kLayerTekko = 9;

// Every scene's UI takes the pointer through its "EventSystem"; the message box switches
// it off while a box is up.
void AddEventSystem() {
    engine::NewObject("EventSystem").AddComponent<engine::UIEventSystem>();
}

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(kStartSceneName, [](engine::Scene&) {
        engine::NewObject("LoginManager").AddComponent<LoginManager>();
    });
    engine.RegisterScene("Lobby", [](engine::Scene&) {
        AddEventSystem();
        engine::NewObject("Backdrop").AddComponent<LobbyBackdrop>();
        LobbyManager::Build(engine::NewObject("LobbyManager"));
    });
    engine.RegisterScene("Game", [](engine::Scene& scene) {
        AddEventSystem();
        BuildGameScene(scene);
    });
    engine.RegisterScene("Quest", [](engine::Scene& scene) {
        AddEventSystem();
        BuildQuestScene(scene);
    });
    // Entered through the networking layer, which spawns the referee and the creatures.
    engine.RegisterScene("Multi", [](engine::Scene& scene) {
        AddEventSystem();
        BuildMultiScene(scene);
    });
}

void RegisterTemplates(engine::Engine& engine) {
    engine::TemplateRegistry& templates = engine.Templates();
    templates.Register("MsgBoxPanel", [](engine::GameObject& root) {
        root.AddComponent<DontDestroy>();
        MsgBox::BuildPanel(root);
    });
    templates.Register("BasicManager", [](engine::GameObject& root) {
        root.AddComponent<DontDestroy>();
        root.AddComponent<CommonManager>();
        root.AddComponent<TableManager>();
        root.AddComponent<GameString>();
        auto* sound = root.AddComponent<SoundManager>();
        for (const std::string& path : SoundManager::EffectClipPaths()) {
            sound->audioClips.push_back(path.empty() ? engine::AudioClip()
                                                     : engine::AudioClip::Load(path));
        }
        root.AddComponent<AdsManager>();
    });
    templates.Register("StageManager", StageManager::BuildTemplate);
    templates.Register(GameTutorial::TEMPLATE_NAME, GameTutorial::BuildTemplate);
    templates.Register(Review::TEMPLATE, Review::BuildTemplate);
    templates.Register(CharSlot::TEMPLATE, CharSlot::BuildTemplate);
    RegisterBackGroundTemplates(templates);
    RegisterTekkoTemplates(templates);
    RegisterEffectTemplates(templates);
    RegisterMultiTemplates(templates);
}

// The game's component types, which its XML templates name.
void RegisterComponents(engine::Engine& engine) {
    RegisterStageComponents(engine.Components());
    RegisterCreatureComponents(engine.Components());
}

// The game's own object layers; templates name them.
void NameLayers(engine::Engine& engine) {
    engine::Layers::Name(kLayerGrap, "Grap");  // what the rope can hook
    // A creature's parts overlap at their joints and must not push one another apart.
    engine::Layers::Name(kLayerTekko, TEKKO_LAYER);
    engine.Service<engine::PhysicsWorld>().IgnoreLayerCollision(kLayerTekko, kLayerTekko);
}

}  // namespace

void RegisterGameContent(engine::Engine& engine) {
    // A damaged store's replacement keeps only the values the game can still trust.
    engine::PlayerPrefs::SalvageFilter(&PrefsManager::KeepVerified);
    NameLayers(engine);
    RegisterScenes(engine);
    RegisterTemplates(engine);
    RegisterComponents(engine);
    // Read once every component type is known: resources/Prefabs/**.xml by their paths.
    engine::TemplateLoader::LoadAll(engine);
}
