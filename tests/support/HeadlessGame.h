// A headless engine for tests: a stepped wall clock, the desktop platform at 1280 x 720,
// resources from the repository, and helpers to run frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace testing_support {

struct HeadlessOptions {
    engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop;
    int screenWidth = 1280;
    int screenHeight = 720;
    std::string systemLanguage = "English";
    bool registerGame = false;  // register the game's scenes and templates
};

class HeadlessGame {
  public:
    explicit HeadlessGame(HeadlessOptions options = {});
    ~HeadlessGame();

    engine::Engine& Engine() { return *m_engine; }
    engine::SteppedWallClock& Clock() { return *m_clock; }
    const std::string& DataPath() const { return m_dataPath; }
    void RunFrames(int count) { m_engine->RunFrames(count); }
    // Runs frames until the predicate holds; false if it did not within maxFrames.
    template <class P>
    bool RunUntil(P&& predicate, int maxFrames = 1000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate()) return true;
            m_engine->RunFrames(1);
        }
        return predicate();
    }

  private:
    engine::SteppedWallClock* m_clock = nullptr;
    std::string m_dataPath;
    std::unique_ptr<engine::Engine> m_engine;
};

// Resets the run-wide statics of the game between tests.
void ResetGameStatics();

}  // namespace testing_support
