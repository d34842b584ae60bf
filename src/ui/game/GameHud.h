// The level scene's screen during a run: the level or weekly header, the clock with its bar,
// the speed, the carried items, the pause button, the bar of the way to the finish, the
// start prompt with the stage's star times, the item panel offered before a retry and the
// admin tools. Built under its own UI root and wired to the scene's
// fields and handlers.
#pragma once

#include "engine/render/Color.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

class GameScene;

class GameHud {
  public:
    static constexpr int PANEL_DEPTH = 10;
    // The height of the top row of cards; below it the stage is left clear.
    static constexpr float TOP_ROW_Y = 310.0f;

    static void Build(GameScene& scene, engine::GameObject& parent);

  private:
    // A card at the top left: a title line and two captioned values under it.
    struct Header {
        engine::GameObject* root = nullptr;
        engine::UILabel* title = nullptr;
        engine::UILabel* first = nullptr;
        engine::UILabel* second = nullptr;
    };

    static void BuildHeaders(GameScene& scene, engine::GameObject& root);
    static Header BuildHeader(engine::GameObject& root, const char* name,
                              const engine::Color& titleColor, const char* firstCaption,
                              const char* secondCaption);
    static void BuildClock(GameScene& scene, engine::GameObject& root);
    static void BuildSpeed(GameScene& scene, engine::GameObject& root);
    static void BuildStartPrompt(GameScene& scene, engine::GameObject& root);
    static void BuildProgress(GameScene& scene, engine::GameObject& root);
    static void BuildItems(GameScene& scene, engine::GameObject& root);
    static void BuildAdmin(GameScene& scene, engine::GameObject& root);
};
