// The parallax background of a stage: layers of three (or three by three) tiles that follow
// the camera at their own factors, drift, and wrap around the camera so that they never end.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "stage/BackGroundLayer.h"

namespace engine {
class GameObject;
}

class BackGround : public engine::Component {
  public:
    engine::Ref<engine::GameObject> player;
    bool nineImage = false;
    std::vector<BackGroundLayer> paramBackGround;
    std::vector<engine::Ref<engine::GameObject>> parallaxBackgroundLayer;
    std::vector<engine::Ref<engine::GameObject>> moveBackGroundLayer;
    std::vector<engine::Ref<engine::GameObject>> allCreateSprite;
    std::vector<engine::Vector2> bounds;
    std::vector<engine::Vector2> starPositionBackGroundLayer;
    bool haveBackGround = false;
    int countBounds = 0;

    // Builds the tile tree of the layers once; templates call it while they are built.
    void CreateBackGround();
    void DeleteBackGround();

    void Start() override;
    void LateUpdate() override;

    // Moves a tile by three tiles when it is more than one and a half away from the player.
    static engine::Vector3 Wrap(const engine::Vector3& tile, const engine::Vector2& size,
                                const engine::Vector2& player, bool bNineImage);

  private:
    void Init(engine::GameObject& parent, int nLayer, int nColumn, int nRow);
};
