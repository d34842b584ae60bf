// What the scene "Game" holds: the stage camera with its wind and underwater children, the
// overlay camera, the "Clones" parent of spawned objects, and the level scene's manager with
// its screens.
#pragma once

namespace engine {
class Scene;
}

void BuildGameScene(engine::Scene& scene);
