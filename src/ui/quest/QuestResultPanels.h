// The two panels that end a quest race: the result panel at the goal (whether the quest is
// complete, the gold of the coins gathered, the reward of a completed quest, next or a paid
// retry, exit) and the retry panel after a crash, a time-out or a broken objective, also
// shown while paused. Built hidden, over the HUD, and wired to the scene's fields and
// handlers.
#pragma once

namespace engine {
class GameObject;
}

class QuestScene;

class QuestResultPanels {
  public:
    static constexpr int PANEL_DEPTH = 50;

    static void Build(QuestScene& scene, engine::GameObject& parent);

  private:
    static void BuildResult(QuestScene& scene, engine::GameObject& root);
    static void BuildRetry(QuestScene& scene, engine::GameObject& root);
};
