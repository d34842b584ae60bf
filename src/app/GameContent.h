// Registers the game's scenes, code templates and store rules with the engine.
#pragma once

namespace engine {
class Engine;
}

// The scene the game starts in; it holds LoginManager.
inline constexpr const char* kStartSceneName = "Start";

void RegisterGameContent(engine::Engine& engine);
