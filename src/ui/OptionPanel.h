// The options: switches that mute the music and the sound effects, keep the screen from
// shaking and show or hide the rope's aim line, and leaving the game for good, which deletes
// everything saved of the player and quits.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class UIToggle;
}  // namespace engine

class OptionPanel : public engine::Component {
  public:
    static constexpr float SECEDE_QUIT_DELAY = 1.5f;

    engine::Ref<engine::UIToggle> tgBgm;    // on: music muted
    engine::Ref<engine::UIToggle> tgSound;  // on: effects muted
    engine::Ref<engine::UIToggle> tgShake;  // on: no shake
    engine::Ref<engine::UIToggle> tgAim;    // on: no aim line; reads AUTO until first flipped
    engine::Ref<engine::GameObject> objSecedePopup;

    // The panel's window below parent (hidden), drawn at that panel depth.
    static OptionPanel* Build(engine::GameObject& parent, int nDepth);

    void Awake() override;
    void OnEnable() override;

    void OnClickToggleBGM();
    void OnClickToggleSound();
    void OnClickToggleShake();
    void OnClickToggleAim();
    void OnClickSecedeConfirm();
    void OnClickSecedeCancel();
    void OnClickSecedeOk();
    void OnClickClose();

  private:
    engine::Coroutine coSecede();
    static void ShowSwitch(engine::UIToggle& toggle);
    void ShowAimSwitch();

    // The switches are being set to the stored states, which is no choice of the player's.
    bool m_bShowingStored = false;
};
