/*
 * Enters the stage's component types in the engine's registry, each under a string equal to its
 * class name. Templates refer to a component by that string, so a class that is renamed has to
 * keep its old string here, or the templates using it no longer match.
 */
#include "stage/StageComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "stage/Block.h"
#include "stage/Block_Mini.h"
#include "stage/Breakable.h"
#include "stage/Catapult.h"
#include "stage/Fish.h"
#include "stage/Goal.h"
#include "stage/LifeTime.h"
#include "stage/Lift.h"
#include "stage/MeshGenerator.h"
#include "stage/Move.h"
#include "stage/TriggerZone.h"
#include "stage/TweenReset.h"

void RegisterStageComponents(engine::ComponentRegistry& registry) {
    registry.Register<MeshGenerator>("MeshGenerator");
    registry.Register<Block>("Block");
    registry.Register<Breakable>("Breakable");
    registry.Register<Catapult>("Catapult");
    registry.Register<Fish>("Fish");
    registry.Register<Lift>("Lift");
    registry.Register<Move>("Move");
    registry.Register<TriggerZone>("TriggerZone");
    registry.Register<LifeTime>("LifeTime");
    registry.Register<TweenReset>("TweenReset");
    registry.Register<Block_Mini>("Block_Mini");
    registry.Register<Goal>("Goal");
}
