// One layer of a parallax background: the picture its tiles show, where they sort, how much
// of the camera's movement they follow and how fast they drift on their own.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

class BackGroundLayer {
  public:
    engine::Sprite mySprite;
    // Tile size in world units; the picture is drawn to it (a tinted box without a picture).
    engine::Vector2 size{40.0f, 20.0f};
    engine::Color color = engine::Color::White();
    std::string layerName = "Default";
    int orderInLayer = 0;
    float parallaxSpeedX = 0.0f;
    float parallaxSpeedY = 0.0f;
    float backGroundSpeedX = 0.0f;
    float backGroundSpeedY = 0.0f;
};
