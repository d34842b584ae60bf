// A character's picture drawn from shapes: a round ragdoll body in the character's own
// colour, with a belly patch and a mark on its head that tells the characters apart.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"

class CharPortrait {
  public:
    // The picture of the character whose image name is szImage, fitted into a square of
    // that size centred on the returned object below parent.
    static engine::GameObject& Build(engine::GameObject& parent, const std::string& name,
                                     const std::string& szImage, float fSize, int nDepth);
    // The character's body colour; an image the game does not know gets one of its own.
    static engine::Color BodyColor(const std::string& szImage);
};
