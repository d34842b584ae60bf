/*
 * Raises one static event shared by both hands, so listeners cannot tell which hand touched;
 * contacts outside a race are dropped.
 */
#include "creature/TekkoHand.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "modes/GameSettings.h"

void TekkoHand::OnCollisionEnter2D(const engine::Collision2D& collision) {
    const engine::GameObject& other = *collision.gameObject;
    if (other.CompareTag("Player") || other.CompareTag("NoCollision")) return;
    if (!GameSettings::instance()->IS_RACEING()) return;
    ActionHandCollision.Invoke();
}
