// The quest scene's screen during a race: the quest's progress line at the top with its
// backing and the mark of a met objective, the row of the quest word's letters, the clock
// with its bar or the no-time-limit mark, the carried items, the speed, the pause button,
// the start prompt and the admin tools. Built under its own UI root and wired to the
// scene's fields and handlers.
#pragma once

namespace engine {
class GameObject;
}

class QuestScene;

class QuestHud {
  public:
    static constexpr int PANEL_DEPTH = 10;
    // The quest inventory has no limit; this many of its items show, as wide as the clock.
    static constexpr int ITEM_SLOTS = 6;
    // Centre to centre, in the row of letters.
    static constexpr float LETTER_SPACING = 58.0f;

    static void Build(QuestScene& scene, engine::GameObject& parent);

  private:
    static void BuildProgress(QuestScene& scene, engine::GameObject& root);
    static void BuildLetters(QuestScene& scene, engine::GameObject& root);
    static void BuildDash(QuestScene& scene, engine::GameObject& root);
    static void BuildAdmin(QuestScene& scene, engine::GameObject& root);
};
