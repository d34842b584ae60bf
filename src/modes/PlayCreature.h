// The creature of a single-player run, as its play scene holds it: made afresh from the
// equipped character's template for every attempt, waiting for the first press.
#pragma once

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class TekkoAlone;

class PlayCreature {
  public:
    // Replaces the previous attempt's creature with a new one of the equipped character.
    void Spawn();
    engine::GameObject* Object() const { return m_transTekko.Get(); }
    TekkoAlone* Role() const { return m_Tekko.Get(); }
    // Ends its flight where it is.
    void Stop() const;
    // Holds it in place, deaf to presses, while the run is paused (true) and lets it go.
    void Freeze(bool bFreeze) const;
    void PlayRevivalEffect() const;

  private:
    engine::Ref<engine::GameObject> m_transTekko;
    engine::Ref<TekkoAlone> m_Tekko;
};
