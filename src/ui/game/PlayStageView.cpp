/*
 * Makes the world side of a play scene, before any screens exist. MainCamera builds the stage
 * camera with its wind and water as children, and Build adds the overlay camera, the parent for
 * spawned objects and the effects. The returned view holds just the two cameras, which BuildWith
 * then passes to the scene's manager.
 */
#include "ui/game/PlayStageView.h"

#include "engine/core/Engine.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "modes/RaceCamera.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// What the stage camera sees, with a margin, so that wind and water cover the whole view.
constexpr Vector2 kViewCover{2.0f * kGameViewHalfHeight * engine::Camera::kAspect + 8.0f,
                             2.0f * kGameViewHalfHeight + 8.0f};
// The wind and water children use the opposite of this as their local z, so -10 plus 10 puts them
// at z 0 in the world.
constexpr float kCameraZ = -10.0f;
constexpr const char* kEffectManagerTemplate = "EffectManager";
// The overlay camera looks at a place of its own, far from any stage.
constexpr engine::Vector3 kOverlayPlace{0.0f, -1000.0f, kCameraZ};

engine::Camera* MainCamera() {
    GameObject& object = engine::NewObject("Main Camera");
    object.Tag("MainCamera");
    object.transform().Position({RaceCamera::CAMERA_LEAD_X, 0.0f, kCameraZ});
    auto* camera = object.AddComponent<engine::Camera>();
    camera->OrthographicSize(kGameViewHalfHeight);
    auto* rig = object.AddComponent<RaceCamera>();

    // The stage's wind blows over whatever the camera sees.
    GameObject& wind = engine::NewObject("StageWind", &object);
    wind.transform().LocalPosition({0.0f, 0.0f, -kCameraZ});
    auto* area = wind.AddComponent<engine::BoxCollider2D>();
    // Twice the half height of 16 plus 8 makes the cover 40 high, which is 4 more than the view at
    // top and bottom.
    area->Size(kViewCover);
    // A trigger detects overlaps without blocking, so bodies pass through the wind area instead of
    // hitting it.
    area->IsTrigger(true);
    wind.AddComponent<engine::AreaEffector2D>();
    // Wind and water both start switched off, so a stage has neither until something turns them
    // on.
    wind.SetActive(false);
    rig->Carry(wind);

    GameObject& water = engine::NewObject("StageUnderWater", &object);
    water.transform().LocalPosition({0.0f, 0.0f, -kCameraZ});
    auto* tint = water.AddComponent<engine::SpriteRenderer>();
    tint->Sprite(engine::RenderWorld::Get().Shape(engine::ShapeKind::Box));
    tint->Size(kViewCover);
    tint->Color(kUnderWaterTint);
    tint->SortingOrder(kUnderWaterOrder);
    water.SetActive(false);
    return camera;
}

}  // namespace

PlayStageView PlayStageView::Build() {
    PlayStageView view;
    view.cameraMain = MainCamera();
    GameObject& overlay = engine::NewObject("Overlay Camera");
    overlay.transform().Position(kOverlayPlace);
    view.cameraOverlay = overlay.AddComponent<engine::Camera>();
    view.cameraOverlay->OrthographicSize(kGameViewHalfHeight);
    engine::NewObject("Clones");
    engine::Instantiate(kEffectManagerTemplate);
    return view;
}
