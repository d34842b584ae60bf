// "tekko-tool play --level N --inputs FILE [--seed S]": plays a Level stage headless, the
// way the game does, with scripted presses and releases, and prints how the run ended as one
// JSON line. The clock, the physics and the random draws are stepped, so the same inputs and
// seed always give the same line.
#include <fmt/format.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameContent.h"
#include "app/Global.h"
#include "data/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "main/tool/ToolCommand.h"
#include "modes/GameScene.h"
#include "modes/GameSettings.h"
#include "platform/PlatformServices.h"
#include "tables/tbStage.h"

namespace {

constexpr const char* kUsage =
    "usage: tekko-tool play --level N --inputs FILE [--seed S] [--resources DIR]\n"
    "\n"
    "Plays level N of the stage table headless, as a new player who has just opened it, with\n"
    "the presses and releases of FILE (\"-\" reads standard input): one \"FRAME press\" or\n"
    "\"FRAME release\" per line, FRAME counted from 0 at the first frame of the attempt (50\n"
    "frames a second); blank lines and lines starting with '#' are skipped. The run ends at\n"
    "the goal, a death or the time-out, or 10 s after the last input if the clock never\n"
    "started. Prints one JSON line: finished, dead, time (s), stars, top_speed, gold (gained).\n"
    "The random generator starts from S (default 0). Exits 0 when played, 2 on bad usage or\n"
    "a malformed FILE.\n";

// A run with a running clock always ends by the time limit; this is only the margin for the
// result to play out.
constexpr int kFramesPerSecond = 50;
constexpr int kIdleSeconds = 10;
constexpr int kResultSeconds = 10;
constexpr double kClockStart = 1'800'000'000.0;

int BadUsage(const std::string& why) {
    std::fprintf(stderr, "tekko-tool play: %s\n", why.c_str());
    return kToolBadUsage;
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// The presses and releases of an input script; false with the reason for a bad line.
bool ParseInputs(std::istream& in, std::vector<engine::ScriptedInputEvent>& events,
                 std::string& error) {
    std::string line;
    for (int nLine = 1; std::getline(in, line); ++nLine) {
        std::istringstream words(line);
        std::string frameText, action, extra;
        if (!(words >> frameText) || frameText.starts_with('#')) continue;
        int frame = -1;
        words >> action;
        const bool bAction = action == "press" || action == "release";
        if (!ParseNumber(frameText, frame) || frame < 0 || !bAction || (words >> extra)) {
            error = fmt::format(
                "line {}: expected \"FRAME press\" or \"FRAME release\", not \"{}\"", nLine, line);
            return false;
        }
        events.push_back({.frame = frame, .bDown = action == "press", .pointer = {}});
    }
    return true;
}

// A data folder of its own for the run, removed afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        static int s_nRuns = 0;
        m_path = (std::filesystem::temp_directory_path() /
                  fmt::format("tekko-play-{}-{}", ::getpid(), ++s_nRuns))
                     .string();
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

struct PlayResult {
    bool bFinished = false;
    bool bDead = false;
    float fTime = 0.0f;
    int nStars = 0;
    float fTopSpeed = 0.0f;
    int nGold = 0;
};

bool IsShown(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveSelf();
}

int Play(int nLevel, std::vector<engine::ScriptedInputEvent> events, std::uint32_t nSeed,
         const std::string& root) {
    ScratchFolder data;
    engine::Random::Seed(nSeed);
    engine::Resources::Root(root);
    engine::EngineSettings settings;
    settings.clock = std::make_unique<engine::SteppedWallClock>(kClockStart);
    settings.device.platform = engine::RuntimePlatform::Desktop;
    settings.device.persistentDataPath = data.Path();
    settings.device.screenWidth = 1280;
    settings.device.screenHeight = 720;
    engine::Engine engine(std::move(settings));
    engine::InputSystem input(engine);
    auto& script = input.AddSource<engine::ScriptedInput>();
    engine::PhysicsSystem physics(engine);
    engine::RenderSystem render(engine);
    platform::PlatformConfig config;
    config.dataFolder = data.Path();
    // No full-page ad, so that the gold gained is the run's own.
    config.interstitialFill = false;
    config.videoFill = false;
    platform::PlatformServices::Get().Configure(config);

    RegisterGameContent(engine);
    Global::instance()->CheckInitSetting();
    GameSettings* game = GameSettings::instance();
    game->SetMode(GameMode::Level);
    if (!game->SetStageNo(nLevel)) {
        return BadUsage(fmt::format("the stage table has no level {}", nLevel));
    }
    // A player who has just opened this stage.
    DataManager::instance()->LEVEL(nLevel);
    const int nGoldBefore = DataManager::instance()->GOLD();
    engine.LoadSceneNow("Game");

    // The script counts from the attempt's first frame, whatever comes before it.
    const auto ready = [] {
        const GameScene* scene = GameScene::instance();
        return scene->STATUS() == GameState::Ready && scene->TEKKO() != nullptr;
    };
    for (int i = 0; i < kIdleSeconds * kFramesPerSecond && !ready(); ++i) engine.RunFrames(1);
    if (!ready()) {
        std::fprintf(stderr, "tekko-tool play: level %d never got ready to play\n", nLevel);
        return kToolCheckFailed;
    }
    const int nBase = engine.TimeNow().frameCount + 1;
    int nLast = 0;
    for (engine::ScriptedInputEvent& event : events) {
        nLast = std::max(nLast, event.frame);
        event.frame += nBase;
        script.Add(event);
    }

    GameScene* scene = GameScene::instance();
    const int nLimit = GameSettings::instance()->pSTAGE()->nTimeMax + kResultSeconds;
    const int nIdleEnd = nBase + nLast + kIdleSeconds * kFramesPerSecond;
    const auto over = [&] {
        if (scene->STATUS() == GameState::End) return !scene->IS_BUTTONS_BLOCKED();
        if (scene->STATUS() == GameState::Ready) return engine.TimeNow().frameCount > nIdleEnd;
        return false;
    };
    const int nMaxFrames = nLast + (nLimit + kIdleSeconds) * kFramesPerSecond;
    for (int i = 0; i < nMaxFrames && !over(); ++i) engine.RunFrames(1);

    PlayResult result;
    result.bFinished = scene->LAST_STAR() > 0;
    result.bDead = IsShown(scene->m_Retry.objDead);
    result.fTime = scene->RACE_TIMER();
    result.nStars = scene->LAST_STAR();
    result.fTopSpeed = scene->MAX_SPEED();
    result.nGold = DataManager::instance()->GOLD() - nGoldBefore;
    std::printf(
        "{\"level\":%d,\"finished\":%s,\"dead\":%s,\"time\":%.2f,\"stars\":%d,\"top_speed\":%.2f,"
        "\"gold\":%d}\n",
        nLevel, result.bFinished ? "true" : "false", result.bDead ? "true" : "false",
        static_cast<double>(result.fTime), result.nStars, static_cast<double>(result.fTopSpeed),
        result.nGold);
    return kToolOk;
}

int RunPlay(const std::vector<std::string>& args) {
    std::string root = TEKKO_RESOURCE_DIR;
    std::optional<int> nLevel;
    std::string inputs;
    std::uint32_t nSeed = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (i + 1 >= args.size()) return BadUsage("unknown argument or missing value: " + arg);
        const std::string& value = args[++i];
        if (arg == "--level") {
            int n = 0;
            if (!ParseNumber(value, n) || n < 1) return BadUsage("--level needs a stage number");
            nLevel = n;
        } else if (arg == "--inputs") {
            inputs = value;
        } else if (arg == "--seed") {
            if (!ParseNumber(value, nSeed)) {
                return BadUsage("--seed takes a number from 0 to 4294967295, not '" + value + "'");
            }
        } else if (arg == "--resources") {
            root = value;
        } else {
            return BadUsage("unknown argument '" + arg + "'");
        }
    }
    if (!nLevel) return BadUsage("--level N is needed");
    if (inputs.empty()) return BadUsage("--inputs FILE is needed");
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return BadUsage("no such folder: " + root);

    std::vector<engine::ScriptedInputEvent> events;
    std::string error;
    if (inputs == "-") {
        if (!ParseInputs(std::cin, events, error)) return BadUsage(error);
    } else {
        std::ifstream file(inputs);
        if (!file) return BadUsage("cannot read " + inputs);
        if (!ParseInputs(file, events, error)) return BadUsage(inputs + ": " + error);
    }
    engine::Log::MinimumPrintedLevel(engine::LogLevel::Warning);
    return Play(*nLevel, std::move(events), nSeed, root);
}

const ToolCommand kPlayCommand("play", "play a level headless from scripted presses", kUsage,
                               RunPlay);

}  // namespace
