/*
 * Registers itself with the engine for as long as it lives and decides at the start of each frame,
 * from the current scene's name, what to do. Seeing the race scene only sets a flag. In the lobby,
 * with no match active, that flag chooses between quitting the game and trying to join. The
 * steering is left to the bot, which is handed a way to look up the creature.
 */
#include "autopilot/MultiAutoplay.h"

#include <fmt/format.h>

#include "app/CommonManager.h"
#include "autopilot/RaceBot.h"
#include "creature/Tekko.h"
#include "data/DataManager.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "modes/GameSettings.h"
#include "multi/SyncManager.h"
#include "multi/sTekko.h"
#include "ui/MultiPanel.h"

MultiAutoplay::MultiAutoplay(engine::Engine& engine, engine::ScriptedInput& input)
    : m_engine(engine), m_bot(std::make_unique<RaceBot>(engine, input, []() -> Tekko* {
          // The creature is looked up anew at each call, and null is the answer until the settings
          // and the own racer exist.
          if (!GameSettings::HasInstance()) return nullptr;
          const sTekko* mine = GameSettings::instance()->MY_TEKKO().Get();
          return mine != nullptr ? mine->GetTekko() : nullptr;
      })) {
    m_engine.AddSystem(*this);
}

MultiAutoplay::~MultiAutoplay() {
    m_engine.RemoveSystem(*this);
}

void MultiAutoplay::BeginFrame() {
    if (!CommonManager::HasInstance()) return;
    const std::string scene = CommonManager::instance()->GetSceneName();
    if (scene == SyncManager::MULTI_SCENE) {
        // This flag is what later tells a lobby reached after a race from the lobby before one.
        m_bRaced = true;
        return;
    }
    if (scene != SyncManager::LOBBY_SCENE) return;
    const SyncManager* manager = SyncManager::instance();
    if (manager == nullptr || manager->STATE != Match::Inactive) return;
    if (m_bRaced) {
        engine::Log::Debug("> Autoplay: the race is over; quitting");
        engine::Application::Quit();
        return;
    }
    TryJoin();
}

void MultiAutoplay::TryJoin() {
    const double tNow = m_engine.Clock().Now();
    if (tNow < m_tNextTry) return;
    MultiPanel* panel = m_engine.FindObjectOfType<MultiPanel>();
    if (panel == nullptr || !panel->gameObject().ActiveInHierarchy()) return;
    // Checked before the press, so a player who cannot qualify quits instead of trying again every
    // few seconds.
    if (const std::string why = Unreachable(*panel); !why.empty()) {
        engine::Log::Error("# Autoplay cannot race: {0}", why);
        m_bGaveUp = true;
        engine::Application::Quit();
        return;
    }
    // Set only when join is really pressed: a press at clock 10.0 holds the next back until 13.0,
    // while a hidden panel is looked for again on the next frame.
    m_tNextTry = tNow + RETRY_SECONDS;
    panel->OnClickMatchJoin();
}

std::string MultiAutoplay::Unreachable(const MultiPanel& panel) const {
    DataManager* data = DataManager::instance();
    const int nGrade = panel.m_nSelGrade;
    if (data->LEVEL() < GameSettings::BetLevel[0]) {
        return fmt::format("level {0} is below {1}", data->LEVEL(), GameSettings::BetLevel[0]);
    }
    if (data->GOLD() < GameSettings::BetGold[nGrade]) {
        return fmt::format("{0} gold is below the stake of {1}", data->GOLD(),
                           GameSettings::BetGold[nGrade]);
    }
    return {};
}
