// The online race's panels over its screen: the intro that names the racers before the
// start, the result table of places, names, flags, times and the own winnings, and the end
// message when the race broke up. Built hidden and wired to the scene's fields.
#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class MultiScene;

class MultiPanels {
  public:
    static constexpr int PANEL_DEPTH = 50;
    // The result table's first row, and the step down to the next.
    static constexpr float RESULT_TOP_ROW_Y = 90.0f;
    static constexpr float RESULT_ROW_STEP = 60.0f;

    static void Build(MultiScene& scene, engine::GameObject& parent);

  private:
    static void BuildIntro(MultiScene& scene, engine::GameObject& root);
    static void BuildResult(MultiScene& scene, engine::GameObject& root);
    static void BuildMessage(MultiScene& scene, engine::GameObject& root);
};
