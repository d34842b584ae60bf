// The online race's screen while it runs: the clock with its bar, the pot and the own
// finishing time, the carried revival items, the opponents' edge markers, the pause card
// with the sound switches and the way out (the race goes on under it), and the admin log.
// Built under its own UI root and wired to the scene's fields and handlers.
#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class MultiScene;

class MultiHud {
  public:
    static constexpr int PANEL_DEPTH = 10;

    static void Build(MultiScene& scene, engine::GameObject& parent);

  private:
    static void BuildPurse(MultiScene& scene, engine::GameObject& root);
    static void BuildMarks(MultiScene& scene, engine::GameObject& root);
    static void BuildPause(MultiScene& scene, engine::GameObject& root);
    static void BuildAdmin(MultiScene& scene, engine::GameObject& root);
};
