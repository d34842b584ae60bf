/*
 * Switches a play scene's three pause widgets, its creature and its clock together; the Show
 * helper lets a scene leave a widget null.
 */
#include "modes/PauseHold.h"

#include "engine/core/GameObject.h"
#include "modes/PlayClock.h"
#include "modes/PlayCreature.h"

namespace {

void Show(engine::GameObject* object, bool bShow) {
    if (object != nullptr) object->SetActive(bShow);
}

}  // namespace

void PauseHold::Hold(PlayClock& clock, const PlayCreature& tekko, const Screen& screen) {
    Show(screen.resumeButton, true);
    Show(screen.pauseButton, false);
    tekko.Freeze(true);
    clock.Freeze();
}

double PauseHold::Release(PlayClock& clock, const PlayCreature& tekko, const Screen& screen) {
    Show(screen.panel, false);
    Show(screen.resumeButton, false);
    Show(screen.pauseButton, true);
    tekko.Freeze(false);
    // Thawing ends the freeze, so the length must be taken from this call: a second Thaw answers
    // 0.
    return clock.Thaw();
}
