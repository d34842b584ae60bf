// The pieces the level scene's screens are made of: placed nodes, flat and rounded shapes,
// labels anchored by a side, bars that fill, and pressable buttons that call the scene by
// name. Everything is drawn in the 1280 x 720 reference space.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

class HudKit {
  public:
    // Where a label sits against its place.
    enum class Anchor { Left, Center, Right };

    static constexpr engine::Color kInk = engine::Color::Rgb(0x1B2230);
    static constexpr engine::Color kPanel = engine::Color::Rgb(0x24324A);
    static constexpr engine::Color kPanelLight = engine::Color::Rgb(0x32466A);
    static constexpr engine::Color kGold = engine::Color::Rgb(0xFFC83D);
    static constexpr engine::Color kMuted = engine::Color::Rgb(0xA9B6CC);
    static constexpr engine::Color kGo = engine::Color::Rgb(0x3FAE64);
    static constexpr engine::Color kStop = engine::Color::Rgb(0xE5674B);
    static constexpr engine::Color kCalm = engine::Color::Rgb(0x4C8FE0);

    static engine::GameObject& Node(const char* name, engine::GameObject& parent,
                                    engine::Vector2 at = {});
    // The top of a screen: drawn over the world, over the screens of lower depth.
    static engine::GameObject& Root(const char* name, engine::GameObject& parent, int nDepth);
    static void MakeRoot(engine::GameObject& object, int nDepth);
    // A shape on its own node.
    static engine::UISprite* Shape(engine::GameObject& parent, const char* name,
                                   engine::ShapeKind kind, engine::Vector2 at, engine::Vector2 size,
                                   const engine::Color& color, int depth);
    // A full-screen veil that also keeps presses from reaching the world under it.
    static engine::UISprite* Veil(engine::GameObject& parent, float fAlpha);
    // A bar of that size that fills from the left.
    static engine::UISprite* FillBar(engine::GameObject& parent, const char* name,
                                     engine::Vector2 at, engine::Vector2 size,
                                     const engine::Color& color, int depth);
    static engine::UILabel* Label(engine::GameObject& parent, const char* name, engine::Vector2 at,
                                  int nFontSize, const engine::Color& color, int depth,
                                  const std::string& text = {}, Anchor anchor = Anchor::Center,
                                  bool bBold = false);
    // A rounded button over a darker edge, with a caption; a click calls method on receiver.
    static engine::GameObject& Button(engine::GameObject& parent, const char* name,
                                      engine::Vector2 at, engine::Vector2 size,
                                      const engine::Color& face, const std::string& caption,
                                      engine::GameObject& receiver, const char* method);
};
