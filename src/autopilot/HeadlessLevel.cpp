#include "autopilot/HeadlessLevel.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "app/GameContent.h"
#include "app/Global.h"
#include "autopilot/AttemptScript.h"
#include "autopilot/PlayScene.h"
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
#include "engine/prefs/PlayerPrefs.h"
#include "modes/GameSettings.h"
#include "modes/QuestManager.h"
#include "platform/PlatformServices.h"
#include "stage/StageManager.h"
#include "tables/tbStage.h"

static_assert(std::is_trivially_copyable_v<LevelOutcome>, "a copy sends it through a pipe");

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

}  // namespace

HeadlessLevel::HeadlessLevel(PlayTarget target, std::uint32_t nSeed,
                             const std::string& resourceRoot)
    : m_data(std::make_unique<ScratchFolder>()), m_nSeed(nSeed), m_bQuest(target.bQuest) {
    engine::Random::Seed(nSeed);
    engine::Resources::Root(resourceRoot);
    // The trials are forked copies of this attempt: a store each, not one file they all write.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::MemoryOnly(true);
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
    DataManager* player = DataManager::instance();
    if (m_bQuest) {
        game->SetMode(GameMode::Quest);
        QuestManager* quest = QuestManager::instance();
        quest->nQUEST_STEP(target.nNumber);
        m_ready.bStage = quest->nQUEST_STEP() == target.nNumber && !quest->IS_MAX_STEP() &&
                         quest->pQUEST() != nullptr;
        // The ladder opens at this level.
        player->LEVEL(QuestManager::LIMIT_LEVEL_QUEST);
    } else if (target.bMulti) {
        m_ready.bStage = target.nNumber >= 0 && target.nNumber < GameSettings::MAX_MULTI_GRADE;
        if (m_ready.bStage) BuildMultiCourse(target.nNumber);
    } else {
        const bool bWeekly = target.nNumber >= GameSettings::WEEKLY_RANKNO_OFFSET;
        game->SetMode(bWeekly ? GameMode::Weekly : GameMode::Level);
        m_ready.bStage = game->SetStageNo(target.nNumber);
        if (!bWeekly) player->LEVEL(target.nNumber);
    }
    if (!m_ready.bStage) return;
    m_nGoldBefore = player->GOLD();
    m_engine->LoadSceneNow(m_bQuest ? "Quest" : "Game");
    GetReady(1, 0);
}

void HeadlessLevel::BuildMultiCourse(int nBetGrade) {
    GameSettings* game = GameSettings::instance();
    game->SetMode(GameMode::Multi);
    GameSettings::BET_GRADE = nBetGrade;
    // The host draws the course; every peer, the host too, gets it back as theme and block
    // ids and builds it from those.
    game->CreateMultiBlockList();
    StageManager* stages = StageManager::instance();
    stages->SetMultiBlockList(game->nMULTI_THEMA, stages->GetMultiBlocks());
}

void HeadlessLevel::GetReady(int nRace, int nStreak) {
    // Input counts from the attempt's first frame, whatever comes before it.
    for (int i = 0; i < kIdleSeconds * FRAMES_PER_SECOND && !PlayScene::AttemptReady(); ++i) {
        m_engine->RunFrames(1);
    }
    m_ready.bReady = PlayScene::AttemptReady();
    if (!m_ready.bReady) return;
    m_ready.fFinishX = StageManager::instance()->GetFinishLineX();
    if (m_bQuest) {
        m_ready.nTimeMax = QuestManager::instance()->nQUEST_TIME;
        m_ready.quest = QuestProgress::AtStart(nRace, nStreak);
    } else {
        m_ready.nTimeMax = GameSettings::instance()->pSTAGE()->nTimeMax;
    }
    m_nBaseFrame = m_engine->TimeNow().frameCount + 1;
    m_nLastEvent = 0;
    m_nRaceStart = -1;
    m_nRaceEnd = -1;
    m_bUsed = false;
    // The attempt's own start: events come with each play. Later races of a quest draw on
    // from where the race before left the generator, as the game does: started again from
    // the seed, each map would be given the same pickups.
    if (nRace == 1) AttemptScript::Begin(*m_script, m_nSeed, m_nBaseFrame, {});
}

HeadlessLevel::~HeadlessLevel() {
    m_physics.reset();
    m_input.reset();
    m_engine.reset();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::MemoryOnly(false);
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

void HeadlessLevel::Step() {
    m_engine->RunFrames(1);
    const int nPlayed = FramesPlayed();
    // The map's pickups were placed in the attempt's first frame.
    if (m_bQuest && nPlayed == 1) m_ready.quest.CountMap();
    const GameState eStatus = PlayScene::Status();
    if (m_nRaceStart < 0 && eStatus != GameState::Ready) m_nRaceStart = nPlayed;
    if (m_nRaceEnd < 0 && eStatus == GameState::End) m_nRaceEnd = nPlayed;
}

bool HeadlessLevel::Over() const {
    if (PlayScene::Status() == GameState::End) return !PlayScene::ButtonsBlocked();
    if (PlayScene::Status() == GameState::Ready) {
        return FramesPlayed() > engine::FrameAfter(m_nLastEvent, Frames(kIdleSeconds));
    }
    return false;
}

LevelOutcome HeadlessLevel::Advance(std::vector<engine::ScriptedInputEvent> events, int nFrame) {
    if (!m_ready.bReady || m_bUsed) return m_ready;
    Feed(std::move(events));
    while (FramesPlayed() < nFrame && PlayScene::Status() != GameState::End) Step();
    return Outcome();
}

LevelOutcome HeadlessLevel::Play(std::vector<engine::ScriptedInputEvent> events,
                                 std::optional<int> nStopFrame) {
    if (!m_ready.bReady || m_bUsed) return m_ready;
    m_bUsed = true;
    Feed(std::move(events));
    const int nMaxFrames = engine::FrameAfter(
        m_nLastEvent, Frames(std::int64_t{m_ready.nTimeMax} + kResultSeconds + kIdleSeconds));
    const int nFrames = nStopFrame ? std::min(*nStopFrame, nMaxFrames) : nMaxFrames;
    while (FramesPlayed() < nFrames && !Over()) {
        Step();
        // Stopped early, only the way the run ended counts, not the panels after it.
        if (nStopFrame && PlayScene::Status() == GameState::End) break;
    }
    return Outcome();
}

bool HeadlessLevel::NextRace() {
    if (!m_bQuest || !m_ready.bReady || !m_bUsed || !Over() ||
        QuestManager::instance()->nQUEST_STEP() != m_ready.quest.nStep) {
        return false;
    }
    const std::optional<engine::Vector2> button = PlayScene::NextRaceButton();
    if (!button) return false;
    const QuestProgress ended = Outcome().quest;
    // A click: down in the next frame, up in the one after, where the button answers.
    const int nFrame = m_engine->TimeNow().frameCount;
    m_script->Add({.frame = nFrame + 1, .bDown = true, .pointer = *button});
    m_script->Add({.frame = nFrame + 2, .bDown = false, .pointer = *button});
    m_engine->RunFrames(2);
    GetReady(ended.nRace + 1, ended.nStreak);
    return m_ready.bReady;
}

LevelOutcome HeadlessLevel::Outcome() const {
    LevelOutcome outcome = m_ready;
    outcome.nFrames = FramesPlayed();
    PlayScene::Read(outcome);
    if (m_bQuest) {
        outcome.quest.Update(outcome.bEnded, outcome.bFinished);
        if (!outcome.quest.bTimed && m_nRaceStart >= 0) {
            const int nEnd = m_nRaceEnd >= 0 ? m_nRaceEnd : outcome.nFrames;
            outcome.fTime = static_cast<float>(nEnd - m_nRaceStart) / FRAMES_PER_SECOND;
        } else if (!outcome.quest.bTimed) {
            outcome.fTime = 0.0f;
        }
    }
    outcome.nGold = DataManager::instance()->GOLD() - m_nGoldBefore;
    if (const engine::GameObject* tekko = PlayScene::Tekko()) {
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
