/*
 * Registers the two camera line components under the names by which templates ask for them.
 */
#include "creature/CreatureComponents.h"

#include "creature/CameraLimit.h"
#include "creature/CameraPoint.h"
#include "engine/core/ComponentRegistry.h"

void RegisterCreatureComponents(engine::ComponentRegistry& registry) {
    registry.Register<CameraLimit>("CameraLimit");
    registry.Register<CameraPoint>("CameraPoint");
}
