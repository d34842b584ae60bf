#include "stage/StageComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "stage/Block.h"
#include "stage/MeshGenerator.h"

void RegisterStageComponents(engine::ComponentRegistry& registry) {
    registry.Register<MeshGenerator>("MeshGenerator");
    registry.Register<Block>("Block");
}
