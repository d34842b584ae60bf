// The pieces only the level scene's screens are made of: screen roots drawn over the world,
// veils, bars that fill, and the flat look of its buttons.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "ui/UIBuilder.h"

namespace engine {
class UISprite;
}  // namespace engine

class HudKit {
  public:
    // The top of a screen: drawn over the world, over the screens of lower depth.
    static engine::GameObject& Root(const char* name, engine::GameObject& parent, int nDepth);
    static void MakeRoot(engine::GameObject& object, int nDepth);
    // A full-screen veil that also keeps presses from reaching the world under it.
    static engine::UISprite* Veil(engine::GameObject& parent, float fAlpha);
    // A bar of that size that fills from the left.
    static engine::UISprite* FillBar(engine::GameObject& parent, const char* name,
                                     engine::Vector2 at, engine::Vector2 size,
                                     const engine::Color& color, int depth);
    // Flat, with no shine and a hard-shadowed caption scaled to a button of that size,
    // drawn above everything else on its screen.
    static UIBuilder::ButtonLook Button(engine::Vector2 size);
};
