// Remembers the local placement of an object and of its ancestors, so that the physics world
// can tell cheaply, without any trigonometry, whether game code has moved, turned, scaled or
// re-parented it since the world last looked. The object's transform revision answers most
// looks at once; only a chain touched since is compared link by link, as a value set back
// or set again to what it was is no change.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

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
    unsigned Compare(const GameObject& object, const GameObject* stop = nullptr) const {
        if (m_bRevisionTells && m_pObject == &object &&
            object.transform().Revision() == m_nRevision) {
            return kNone;
        }
        return CompareLinks(object, stop);
    }
    void Capture(const GameObject& object, const GameObject* stop = nullptr);
    void Forget() {
        m_links.clear();
        m_pObject = nullptr;
    }

  private:
    struct Link {
        const GameObject* object;
        Vector3 position;
        float rotation;
        Vector2 scale;

        bool HasNaN() const;
    };
    unsigned CompareLinks(const GameObject& object, const GameObject* stop) const;

    const GameObject* m_pObject = nullptr;  // none before the first capture
    std::vector<Link> m_links;
    // False when a captured value is NaN: it differs from itself, so the chain never
    // compares equal and the revision must not say otherwise.
    bool m_bRevisionTells = false;
    std::uint64_t m_nRevision = 0;
};

}  // namespace engine
