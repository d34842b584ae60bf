// The two panels that end a run of the level scene: the success panel (star bar with each
// star's time, the run's time and top speed, new-record mark, gold, retry / next / exit) and the
// retry panel (crash or time-out mark, the weekly retry price, retry / exit), also shown while
// paused. Built hidden, over the HUD, and wired to the scene's fields and handlers.
#pragma once

namespace engine {
class GameObject;
}

class GameScene;

class GameResultPanels {
  public:
    static constexpr int PANEL_DEPTH = 50;
    // The star bar's width; each fifth is one star.
    static constexpr float STAR_BAR_WIDTH = 500.0f;

    static void Build(GameScene& scene, engine::GameObject& parent);

  private:
    static void BuildSuccess(GameScene& scene, engine::GameObject& root);
    static void BuildStarBar(GameScene& scene, engine::GameObject& panel);
    static void BuildRetry(GameScene& scene, engine::GameObject& root);
};
