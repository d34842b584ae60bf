// The stage subsystem's component types that templates can name.
#pragma once

namespace engine {
class ComponentRegistry;
}

// MeshGenerator, Block and the stage objects: Breakable, Catapult, Fish, Lift, Move,
// TriggerZone, LifeTime, TweenReset, and the jump quests' Block_Mini and Goal.
void RegisterStageComponents(engine::ComponentRegistry& registry);
