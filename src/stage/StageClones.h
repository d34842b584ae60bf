// Where the objects a stage creates during play go: under the scene object "Clones" when
// there is one, so that clearing the stage takes them away; and how they leave again without
// taking a creature that rides them along.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

class StageClones {
  public:
    // The scene object "Clones", or nullptr.
    static engine::GameObject* Find();
    // An instance of the template under clones (or at the scene's root when there is none),
    // placed at that world position and rotation; nullptr, with the engine's error line, for
    // an unknown template.
    static engine::GameObject* Create(const std::string& name, engine::GameObject* clones,
                                      engine::Vector3 position, float rotation);
    // Destroys the object at the end of the frame. A creature riding it (a child holding
    // "Player" parts) is first put back at the scene's root, where it stays.
    static void Remove(engine::GameObject& object);
};
