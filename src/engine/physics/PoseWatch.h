// Remembers the local placement of an object and of its ancestors, so that the physics world
// can tell cheaply, without any trigonometry, whether game code has moved, turned, scaled or
// re-parented it since the world last looked.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class PoseWatch {
  public:
    enum Change : unsigned {
        kNone = 0,
        kMoved = 1,       // a position or rotation in the chain
        kScaled = 2,      // a scale in the chain
        kReparented = 4,  // a different chain of parents
    };

    // What differs in the chain from object up to (not including) stop; everything when
    // nothing has been captured yet.
    unsigned Compare(const GameObject& object, const GameObject* stop = nullptr) const;
    void Capture(const GameObject& object, const GameObject* stop = nullptr);
    void Forget() {
        m_links.clear();
        m_bCaptured = false;
    }

  private:
    struct Link {
        const GameObject* object;
        Vector3 position;
        float rotation;
        Vector2 scale;
    };
    std::vector<Link> m_links;
    bool m_bCaptured = false;
};

}  // namespace engine
