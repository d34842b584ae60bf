// What the scene "Quest" holds: the stage view every play scene has (cameras, "Clones", the
// effects) and the quest scene's manager with its screens.
#pragma once

namespace engine {
class Scene;
}

void BuildQuestScene(engine::Scene& scene);
