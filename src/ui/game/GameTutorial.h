// The "Tutorial" template: the short lesson shown over the first stage to players at level 1
// before their first attempt. Its animator's one state lasts as long as the lesson; the level
// scene waits that long and then hides it.
#pragma once

namespace engine {
class GameObject;
}

class GameTutorial {
  public:
    static constexpr const char* TEMPLATE_NAME = "Tutorial";
    static constexpr float PLAY_TIME = 5.0f;  // seconds
    static constexpr int PANEL_DEPTH = 80;

    static void BuildTemplate(engine::GameObject& root);
};
