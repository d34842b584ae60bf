#include "autopilot/HeadlessLevel.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "app/GameContent.h"
#include "app/Global.h"
#include "autopilot/AttemptScript.h"
#include "autopilot/ScratchFolder.h"
#include "creature/Tekko.h"
#include "data/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "modes/GameScene.h"
#include "modes/GameSettings.h"
#include "platform/PlatformServices.h"
#include "stage/StageManager.h"
#include "tables/tbStage.h"

namespace {

// A run whose clock never starts ends this long after the last input.
constexpr int kIdleSeconds = 10;
// Time for the result of a run to play out after its limit.
constexpr int kResultSeconds = 10;
// A run that times out is over this soon after: the time-out's frame, and the retry panel's
// pause before its buttons.
constexpr int kTimeOutSeconds = 1;
constexpr double kClockStart = 1'800'000'000.0;

// Seconds of the fixed step in frames, held at the last frame there is: the stage table
// says how long a stage lasts.
int Frames(std::int64_t nSeconds) {
    return static_cast<int>(std::clamp<std::int64_t>(nSeconds * HeadlessLevel::FRAMES_PER_SECOND, 0,
                                                     std::numeric_limits<int>::max()));
}

bool IsShown(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveSelf();
}

}  // namespace

HeadlessLevel::HeadlessLevel(int nLevel, std::uint32_t nSeed, const std::string& resourceRoot)
    : m_data(std::make_unique<ScratchFolder>()) {
    engine::Random::Seed(nSeed);
    engine::Resources::Root(resourceRoot);
    engine::EngineSettings settings;
    settings.clock = std::make_unique<engine::SteppedWallClock>(kClockStart);
    settings.device.platform = engine::RuntimePlatform::Desktop;
    settings.device.persistentDataPath = m_data->Path();
    settings.device.screenWidth = 1280;
    settings.device.screenHeight = 720;
    m_engine = std::make_unique<engine::Engine>(std::move(settings));
    m_input = std::make_unique<engine::InputSystem>(*m_engine);
    m_script = &m_input->AddSource<engine::ScriptedInput>();
    // Nothing is drawn: what is shown never changes how a run goes.
    m_physics = std::make_unique<engine::PhysicsSystem>(*m_engine);
    platform::PlatformConfig config;
    config.dataFolder = m_data->Path();
    // No full-page ad, so that the gold gained is the run's own.
    config.interstitialFill = false;
    config.videoFill = false;
    platform::PlatformServices::Get().Configure(config);

    RegisterGameContent(*m_engine);
    Global::instance()->CheckInitSetting();
    GameSettings* game = GameSettings::instance();
    const bool bWeekly = nLevel >= GameSettings::WEEKLY_RANKNO_OFFSET;
    game->SetMode(bWeekly ? GameMode::Weekly : GameMode::Level);
    m_ready.bStage = game->SetStageNo(nLevel);
    if (!m_ready.bStage) return;
    m_ready.nTimeMax = game->pSTAGE()->nTimeMax;
    // A player who has just opened this stage.
    DataManager* player = DataManager::instance();
    if (!bWeekly) player->LEVEL(nLevel);
    m_nGoldBefore = player->GOLD();
    m_engine->LoadSceneNow("Game");

    // Input counts from the attempt's first frame, whatever comes before it.
    for (int i = 0; i < kIdleSeconds * FRAMES_PER_SECOND && !AttemptScript::AttemptReady(); ++i) {
        m_engine->RunFrames(1);
    }
    m_ready.bReady = AttemptScript::AttemptReady();
    if (!m_ready.bReady) return;
    m_ready.fFinishX = StageManager::instance()->GetFinishLineX();
    m_nBaseFrame = m_engine->TimeNow().frameCount + 1;
    // The attempt's own start: events come with each play.
    AttemptScript::Begin(*m_script, nSeed, m_nBaseFrame, {});
}

HeadlessLevel::~HeadlessLevel() {
    m_physics.reset();
    m_input.reset();
    m_engine.reset();
}

int HeadlessLevel::FrameLimit() const {
    return Frames(std::int64_t{m_ready.nTimeMax} + kTimeOutSeconds);
}

void HeadlessLevel::Feed(std::vector<engine::ScriptedInputEvent> events) {
    const int nLimit = FrameLimit();
    for (engine::ScriptedInputEvent& event : events) {
        if (event.frame > nLimit) continue;
        m_nLastEvent = std::max(m_nLastEvent, event.frame);
        event.frame = engine::FrameAfter(event.frame, m_nBaseFrame);
        m_script->Add(event);
    }
}

int HeadlessLevel::FramesPlayed() const {
    return m_engine->TimeNow().frameCount - m_nBaseFrame + 1;
}

bool HeadlessLevel::Over() const {
    const GameScene* scene = GameScene::instance();
    if (scene->STATUS() == GameState::End) return !scene->IS_BUTTONS_BLOCKED();
    if (scene->STATUS() == GameState::Ready) {
        return FramesPlayed() > engine::FrameAfter(m_nLastEvent, Frames(kIdleSeconds));
    }
    return false;
}

LevelOutcome HeadlessLevel::Advance(std::vector<engine::ScriptedInputEvent> events, int nFrame) {
    if (!m_ready.bReady || m_bUsed) return m_ready;
    Feed(std::move(events));
    const GameScene* scene = GameScene::instance();
    while (FramesPlayed() < nFrame && scene->STATUS() != GameState::End) m_engine->RunFrames(1);
    return Outcome();
}

LevelOutcome HeadlessLevel::Play(std::vector<engine::ScriptedInputEvent> events,
                                 std::optional<int> nStopFrame) {
    if (!m_ready.bReady || m_bUsed) return m_ready;
    m_bUsed = true;
    Feed(std::move(events));
    const GameScene* scene = GameScene::instance();
    const int nMaxFrames = engine::FrameAfter(
        m_nLastEvent, Frames(std::int64_t{m_ready.nTimeMax} + kResultSeconds + kIdleSeconds));
    const int nFrames = nStopFrame ? std::min(*nStopFrame, nMaxFrames) : nMaxFrames;
    while (FramesPlayed() < nFrames && !Over()) {
        m_engine->RunFrames(1);
        // Stopped early, only the way the run ended counts, not the panels after it.
        if (nStopFrame && scene->STATUS() == GameState::End) break;
    }
    return Outcome();
}

LevelOutcome HeadlessLevel::Outcome() const {
    LevelOutcome outcome = m_ready;
    const GameScene* scene = GameScene::instance();
    outcome.nFrames = FramesPlayed();
    outcome.bEnded = scene->STATUS() == GameState::End;
    outcome.bDead = IsShown(scene->m_Retry.objDead);
    outcome.bTimeOut = IsShown(scene->m_Retry.objTimeout);
    // A weekly stage gives no stars: a run that ended neither dead nor out of time reached
    // the goal.
    outcome.bFinished = outcome.bEnded && !outcome.bDead && !outcome.bTimeOut;
    outcome.fTime = scene->RACE_TIMER();
    outcome.nStars = scene->LAST_STAR();
    outcome.fTopSpeed = scene->MAX_SPEED();
    outcome.nGold = DataManager::instance()->GOLD() - m_nGoldBefore;
    if (const engine::GameObject* tekko = scene->TEKKO()) {
        const engine::Vector3 position = tekko->transform().Position();
        outcome.vTekko = {position.x, position.y};
        if (const Tekko* creature = tekko->GetComponent<Tekko>()) {
            if (const engine::Rigidbody2D* body = creature->MainBody()) {
                outcome.vTekko = body->Position();
                outcome.vSpeed = body->Velocity();
            }
        }
    }
    return outcome;
}

LevelOutcome HeadlessLevel::PlayCopy(std::vector<engine::ScriptedInputEvent> events,
                                     std::optional<int> nStopFrame) {
    if (!m_ready.bReady || m_bUsed) return m_ready;
    int fds[2];
    if (pipe(fds) != 0) return m_ready;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return m_ready;
    }
    if (pid == 0) {
        // The copy plays, reports and vanishes without tearing down what the parent owns
        // (its data folder above all).
        close(fds[0]);
        const LevelOutcome outcome = Play(std::move(events), nStopFrame);
        const bool bSent =
            write(fds[1], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
        std::fflush(nullptr);
        _exit(bSent ? 0 : 1);
    }
    close(fds[1]);
    LevelOutcome outcome = m_ready;
    const bool bRead =
        read(fds[0], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    if (!bRead) {
        engine::Log::Error("# a copy of the attempt stopped before it reported");
        outcome = m_ready;
        outcome.bEnded = true;
    }
    return outcome;
}
