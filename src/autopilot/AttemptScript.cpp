#include "autopilot/AttemptScript.h"

#include "autopilot/PlayScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "modes/GameScene.h"

AttemptScript::AttemptScript(engine::Engine& engine, std::uint32_t nSeed,
                             std::vector<engine::ScriptedInputEvent> events)
    : m_engine(engine), m_nSeed(nSeed), m_events(std::move(events)) {
    engine.AddSystem(*this);
}

AttemptScript::~AttemptScript() {
    m_engine.RemoveSystem(*this);
}

void AttemptScript::BeginFrame() {
    if (!m_bStarted) {
        // Runs before the frame's input: the attempt got ready in the frame before this one.
        if (m_input == nullptr || !PlayScene::AttemptReady()) return;
        m_bStarted = true;
        Begin(*m_input, m_nSeed, m_engine.TimeNow().frameCount, std::move(m_events));
        return;
    }
    if (m_bEnded || !GameScene::HasInstance()) return;
    const GameScene* scene = GameScene::instance();
    if (scene->STATUS() != GameState::End) return;
    m_bEnded = true;
    if (scene->LAST_STAR() > 0) {
        engine::Log::Debug("> Autoplay finished in {0:.2f} s with {1} stars", scene->RACE_TIMER(),
                           scene->LAST_STAR());
    } else {
        engine::Log::Warning("> Autoplay ended without reaching the goal");
    }
}

void AttemptScript::Begin(engine::ScriptedInput& input, std::uint32_t nSeed, int nBaseFrame,
                          std::vector<engine::ScriptedInputEvent> events) {
    // Whatever came before (the lobby, the start screen) drew from the generator; the
    // attempt itself always starts from the seed.
    engine::Random::Seed(nSeed);
    for (engine::ScriptedInputEvent& event : events) {
        event.frame = engine::FrameAfter(event.frame, nBaseFrame);
        input.Add(event);
    }
}
