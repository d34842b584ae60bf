// A faint line and mark from the creature to where its rope would fasten if fired now, for
// players still learning to read the rope's angle. Shown on the first stages unless the player
// has chosen in the options, and only for the creature this device steers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "modes/GameSettings.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

class Tekko;

class AimPreview : public engine::Component {
  public:
    // Level stages up to this one show the line until the player chooses.
    static constexpr int AUTO_LEVELS = 10;

    engine::Ref<engine::LineRenderer> lineAim;
    engine::Ref<engine::GameObject> objMark;

    // nChoice is the stored option (PrefsManager::AIM_LINE): 1 shown, 0 hidden, or not chosen.
    static bool IsShown(int nChoice, GameMode eMode, int nStageNo);

    void Start() override;
    void LateUpdate() override;

  private:
    void Hide();

    engine::Ref<Tekko> m_Tekko;
};
