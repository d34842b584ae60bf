#include "app/GameLoop.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/GameContent.h"
#include "app/LoginManager.h"
#include "app/PlatformSetup.h"
#include "autopilot/AttemptScript.h"
#include "autopilot/AutoPilot.h"
#include "autopilot/LevelTrial.h"
#include "autopilot/MultiAutoplay.h"
#include "autopilot/ScratchFolder.h"
#include "data/DataManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputSource.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SdlWindow.h"
#include "modes/GameSettings.h"
#include "ui/LobbyManager.h"

namespace {

engine::EngineSettings MakeSettings(const LaunchOptions& options) {
    engine::EngineSettings settings;
    // The autoplay demo runs on the stepped clock of the headless trials that found its plan.
    // An online race reads the real clock on every peer, however fast each one steps: the
    // server holds the finish times it is told of against its own.
    if (options.multi || (!options.headless && !options.autoplay)) {
        settings.clock = std::make_unique<engine::SystemWallClock>();
    }
    settings.device.platform = engine::RuntimePlatform::Desktop;
    settings.device.systemLanguage = engine::DetectSystemLanguage();
    settings.device.persistentDataPath = ProfileDataFolder(options);
    // The reference screen; a window sets the screen to its own size as it opens.
    settings.device.screenWidth = 1280;
    settings.device.screenHeight = 720;
    return settings;
}

bool Finished(const engine::Engine& engine, const LaunchOptions& options, int frame) {
    return engine.QuitRequested() || (options.frames >= 0 && frame >= options.frames);
}

// Headless frames run as fast as they go, one fixed step each; a window's at its frame rate,
// one fixed step each for the autoplay demo, which must step as the headless trials did. An
// online race keeps real time also headless: its peers, its server and their time-outs do.
void RunFrames(engine::Engine& engine, const LaunchOptions& options) {
    using Clock = std::chrono::steady_clock;
    const bool bFixedStep = options.headless || options.autoplay;
    const bool bPaced = !options.headless || options.multi;
    auto last = Clock::now();
    for (int frame = 0; !Finished(engine, options, frame); ++frame) {
        const auto frameStart = Clock::now();
        const double fixedStep = engine.TimeNow().fixedDeltaTime;
        engine.Frame(bFixedStep ? fixedStep
                                : std::chrono::duration<double>(frameStart - last).count());
        last = frameStart;
        if (!bPaced) continue;
        const int fps = engine.Device().targetFrameRate > 0 ? engine.Device().targetFrameRate : 50;
        const double period = bFixedStep ? fixedStep : 1.0 / fps;
        std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(period));
    }
}

// The autoplay demo's plan, found headless before the game starts; nothing when the
// autopilot finds no way through.
std::optional<RopePlan> FindDemoPlan(const LaunchOptions& options, const std::string& root) {
    // The weekly stage is this week's, as the game will open it (the engine and its clock
    // are not made yet).
    const double tNow =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const int nStage = options.weekly ? GameSettings::WeeklyStageNo(GameSettings::WeekOfYear(tNow))
                                      : options.level;
    engine::Log::Debug("> Autoplay looking for a way through stage {0}", nStage);
    LevelTrial trial(nStage, options.seed.value_or(0), root);
    if (!trial.Playable()) {
        engine::Log::Error("# Autoplay cannot play stage {0}", nStage);
        return std::nullopt;
    }
    const AutoPilotResult found = AutoPilot().Solve(trial);
    if (!found.bFinished) {
        engine::Log::Error("# Autoplay found no way through stage {0}", nStage);
        return std::nullopt;
    }
    engine::Log::Debug("> Autoplay plan: {0} rope shots, {1:.2f} s", found.plan.Shots().size(),
                       found.result.fTime);
    return found.plan;
}

// A run that must leave the player's own data alone saves into a folder of its own: the
// autoplay demo of a stage (records and boards of a run the player did not play), and a
// headless run not given a folder (a script's or a bot's, which would otherwise take the
// day's first start and its wheel, tickets, records and the device's leaderboards). A race's
// bot plays with the player's gold and records, as it was asked to.
bool PlaysInScratchFolder(const LaunchOptions& options) {
    return (options.autoplay && !options.multi) || (options.headless && options.dataPath.empty());
}

}  // namespace

int RunGame(const LaunchOptions& launch) {
    LaunchOptions options = launch;
    const std::string root =
        options.resourcePath.empty() ? TEKKO_RESOURCE_DIR : options.resourcePath;
    std::optional<RopePlan> demo;
    // A race's course is the host's, drawn when the room fills: its bot plays it live.
    if (options.autoplay && !options.multi) {
        demo = FindDemoPlan(options, root);
        if (!demo) return 1;
    }
    std::optional<ScratchFolder> scratchData;
    if (PlaysInScratchFolder(options)) {
        scratchData.emplace();
        options.dataPath = scratchData->Path();
    }
    if (options.seed) engine::Random::Seed(*options.seed);
    engine::Resources::Root(root);

    engine::Engine engine(MakeSettings(options));
    std::error_code ec;
    std::filesystem::create_directories(engine.Device().persistentDataPath, ec);
    if (ec) {
        engine::Log::Warning("# cannot create the data folder {} : {}",
                             engine.Device().persistentDataPath, ec.message());
    }
    // One game at a time on a data folder: a second one would write its own idea of the
    // player's progress over the first one's.
    std::string inUse;
    const auto folderClaim =
        engine::DataFolderLock::Claim(engine.Device().persistentDataPath, inUse);
    if (!folderClaim) {
        engine::Log::Error("# {}; close it first, or start this one with --data DIR", inUse);
        return 1;
    }

    // Systems run in the order they are added: the window's events, then drawing last.
    std::unique_ptr<engine::SdlWindow> window;
    if (!options.headless) {
        window = std::make_unique<engine::SdlWindow>(engine, "Tekko");
        if (!window->Open()) {
            engine::Log::Error("# no window could be opened; run with --headless");
            return 1;
        }
        engine::RenderWorld::Get().Backend(
            std::make_unique<engine::SdlRenderBackend>(window->Renderer()));
    }
    // The demo's script goes in before the frame's input is read.
    std::optional<AttemptScript> demoScript;
    if (demo) demoScript.emplace(engine, options.seed.value_or(0), demo->Events());
    // Added after the window, so that the frame's window events are in when input commits;
    // declared after it, so that it stops listening before the window closes.
    engine::InputSystem input(engine);
    std::optional<MultiAutoplay> raceBot;
    if (demo) {
        // Only the plan presses: a stray click would change the run.
        demoScript->Input(input.AddSource<engine::ScriptedInput>());
    } else if (options.autoplay) {
        raceBot.emplace(engine, input.AddSource<engine::ScriptedInput>());
    } else if (window) {
        input.AddSource<engine::SdlInputSource>(window->ActionSdlEvent);
    }
    if (window) engine.Service<engine::AudioMixer>().UseDevice();
    engine::PhysicsSystem physicsSystem(engine);
    engine::RenderSystem renderSystem(engine);

    PlatformSetup platform(engine, options);

    RegisterGameContent(engine);
    if (demo && !options.weekly) {
        // The plan was found for a player who has just opened the stage.
        DataManager::instance()->LEVEL(options.level);
    }
    if (options.level != 0 || options.weekly || options.quest) {
        const GameMode eMode = options.quest    ? GameMode::Quest
                               : options.weekly ? GameMode::Weekly
                                                : GameMode::Level;
        LoginManager::DIRECT_PLAY =
            LoginManager::cDirectPlay{eMode, options.quest ? options.questStep : options.level};
    }
    LobbyManager::OpenAtStart(options.panel);
    engine.LoadSceneNow(kStartSceneName);
    platform.StartManagers();
    RunFrames(engine, options);
    engine::Log::Debug("> quit after {} frames", engine.TimeNow().frameCount);
    if (raceBot && raceBot->GaveUp()) return 1;
    if (!options.screenshot.empty() &&
        !engine::RenderWorld::Get().Backend().SaveScreenshot(options.screenshot)) {
        return 1;
    }
    return 0;
}
