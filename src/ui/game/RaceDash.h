// The pieces of a race's screen that the play scenes show: the clock card with the bar of
// time left, the speed card, the start prompt, the row of carried items, the pause button
// and the bar of the way to the finish. Each scene places them and wires them to its own
// fields.
#pragma once

#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "modes/GameScene.h"

namespace engine {
class UIGrid;
class UILabel;
class UISprite;
}  // namespace engine

class RaceDash {
  public:
    struct Clock {
        engine::GameObject* root = nullptr;
        engine::UILabel* labelTime = nullptr;
        // The bar of time left; the seconds left and the bar's track go with it.
        engine::UISprite* sprBar = nullptr;
        engine::UILabel* labelBar = nullptr;
    };

    static constexpr engine::Vector2 CLOCK_CARD{280, 96};

    static Clock BuildClock(engine::GameObject& root, engine::Vector2 at);
    static engine::UILabel* BuildSpeed(engine::GameObject& root, engine::Vector2 at);
    // Shown until the first press of a run.
    static engine::GameObject& BuildStartPrompt(engine::GameObject& root);
    // How the revival and the timer show, by Item value.
    static std::array<GameScene::cItemImage, 2> ItemImages();
    // nSlots hidden slots for the carried items, laid out from `at` rightwards.
    static engine::UIGrid* BuildItemSlots(engine::GameObject& root, engine::Vector2 at, int nSlots,
                                          std::vector<GameScene::cItemSlot>& slots);
    // Slot i shows carried item i, the others hide, and the grid closes up.
    static void ShowItems(const std::array<GameScene::cItemImage, 2>& images,
                          const std::vector<GameScene::cItemSlot>& slots, engine::UIGrid* grid,
                          const std::vector<Item>& items);
    static engine::GameObject& BuildPauseButton(engine::GameObject& root,
                                                engine::GameObject& receiver);
    static GameScene::cProgress BuildProgress(engine::GameObject& root, engine::Vector2 at);
    // fDone: the share of the way behind the creature, 0 at the start and 1 at the finish.
    static void ShowProgress(const GameScene::cProgress& progress, float fDone);
};
