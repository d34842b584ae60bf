// The pieces the play scenes' screens are made of: screen roots drawn over the world, veils,
// cards, badges, bars that fill, and the flat look of their buttons.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "ui/UIBuilder.h"

namespace engine {
class UIButton;
class UISprite;
}  // namespace engine

class HudKit {
  public:
    // Behind whatever sits over the moving world, dark enough to read on any stage.
    static constexpr engine::Color kCardBack = UIBuilder::kNight.WithAlpha(0.72f);
    // The buttons at the foot of a panel that ends a run.
    static constexpr engine::Vector2 PANEL_BUTTON{176, 66};
    // The admin tools' buttons.
    static constexpr engine::Vector2 TOOL_BUTTON{130, 48};

    // The top of a screen: drawn over the world, over the screens of lower depth.
    static engine::GameObject& Root(const char* name, engine::GameObject& parent, int nDepth);
    static void MakeRoot(engine::GameObject& object, int nDepth);
    // A full-screen veil that also keeps presses from reaching the world under it.
    static engine::UISprite* Veil(engine::GameObject& parent, float fAlpha);
    // A framed card in the middle of the screen over a veil, built hidden.
    static engine::GameObject& Card(engine::GameObject& root, const char* name,
                                    engine::Vector2 size);
    // A coloured tag with a bold caption on it.
    static engine::GameObject& Badge(engine::GameObject& parent, const char* name,
                                     engine::Vector2 at, engine::Vector2 size,
                                     const engine::Color& color, const char* caption);
    // A big bold line over a panel, built hidden: one of the ways a run can end.
    static engine::GameObject& Headline(engine::GameObject& panel, const char* name, float y,
                                        const char* caption, const engine::Color& color);
    // A bar of that size that fills from the left.
    static engine::UISprite* FillBar(engine::GameObject& parent, const char* name,
                                     engine::Vector2 at, engine::Vector2 size,
                                     const engine::Color& color, int depth);
    // Flat, with no shine and a hard-shadowed caption scaled to a button of that size,
    // drawn above everything else on its screen.
    static UIBuilder::ButtonLook Button(engine::Vector2 size);
    // A button of that look that sends method to receiver.
    static engine::UIButton* FlatButton(engine::GameObject& parent, const char* name,
                                        engine::Vector2 at, engine::Vector2 size,
                                        const engine::Color& face, const char* caption,
                                        engine::GameObject& receiver, const char* method);
};
