// What the scene "Multi" holds besides what the networking layer spawns (the referee, the
// players' creatures): the stage camera with its wind and underwater children, the overlay
// camera, the "Clones" parent of spawned objects, and the race screen with its panels.
#pragma once

namespace engine {
class Scene;
}

void BuildMultiScene(engine::Scene& scene);
