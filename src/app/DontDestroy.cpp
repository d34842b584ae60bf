/*
 * Registers the object with its own engine when it wakes.
 */
#include "app/DontDestroy.h"

#include "engine/core/Engine.h"

void DontDestroy::Awake() {
    gameObject().GetEngine().DontDestroyOnLoad(gameObject());
}
