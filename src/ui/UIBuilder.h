// The builders every screen of the game is made of, lobby and level scene alike: placed
// nodes, shapes, shadowed labels and raised buttons, with the palette they share. Everything
// is drawn in the 1280 x 720 reference space.
#pragma once

#include <any>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"

namespace engine {
class UIButton;
class UILabel;
class UISprite;
}  // namespace engine

class UIBuilder {
  public:
    // Where a label sits against its place.
    enum class Anchor { Left, Center, Right };
    // Soft: light text gets a faint shadow and dark text none, as it sits on paper or a calm
    // backdrop. Hard: every text gets the full shadow, as it reads over the moving world.
    enum class Shadow { Soft, Hard };

    // How a button stands out; the default is the lobby's raised and shiny one.
    struct ButtonLook {
        int nFontSize = 30;
        // Of the edge; the face, shine and caption stand above it.
        int nDepth = 2;
        // How much of the darker edge shows under the face.
        float fDrop = 6.0f;
        float fEdgeShade = 0.68f;
        bool bShine = true;
        float fCaptionLift = 2.0f;
        // Over nDepth; what lies between is left for icons on the face.
        int nCaptionAbove = 4;
        // The caption's shadow in the edge's colour, or else a hard black one.
        bool bEdgeShadow = true;
    };

    static constexpr engine::Color kInk = engine::Color::Rgb(0x24324A);
    static constexpr engine::Color kNight = engine::Color::Rgb(0x1B2230);
    static constexpr engine::Color kBar = kNight.WithAlpha(0.78f);
    static constexpr engine::Color kPanelLight = engine::Color::Rgb(0x32466A);
    static constexpr engine::Color kPaper = engine::Color::Rgb(0xFFF7E8);
    static constexpr engine::Color kPaperDim = engine::Color::Rgb(0xE9DFCC);
    static constexpr engine::Color kMuted = engine::Color::Rgb(0xA9B6CC);
    static constexpr engine::Color kGrey = engine::Color::Rgb(0x8A93A3);
    static constexpr engine::Color kGold = engine::Color::Rgb(0xFFC83D);
    static constexpr engine::Color kGreen = engine::Color::Rgb(0x3FAE64);
    static constexpr engine::Color kBlue = engine::Color::Rgb(0x3D8BFF);
    static constexpr engine::Color kCalm = engine::Color::Rgb(0x4C8FE0);
    static constexpr engine::Color kOrange = engine::Color::Rgb(0xFF8A3D);
    static constexpr engine::Color kRed = engine::Color::Rgb(0xE5674B);
    static constexpr engine::Color kPurple = engine::Color::Rgb(0x8E6CEF);

    static engine::GameObject& Node(const std::string& name, engine::GameObject& parent,
                                    engine::Vector2 at = {});
    // A shape on an object of its own choosing.
    static engine::UISprite* Sprite(engine::GameObject& object, engine::ShapeKind kind,
                                    engine::Vector2 size, const engine::Color& color,
                                    int depth = 0);
    // A child object holding only a shape.
    static engine::UISprite* Shape(engine::GameObject& parent, const std::string& name,
                                   engine::ShapeKind kind, engine::Vector2 at, engine::Vector2 size,
                                   const engine::Color& color, int depth = 0);
    // A child object holding only a text.
    static engine::UILabel* Label(engine::GameObject& parent, const std::string& name,
                                  engine::Vector2 at, const std::string& text, int size,
                                  const engine::Color& color = engine::Color::White(),
                                  int depth = 6, Shadow shadow = Shadow::Soft,
                                  Anchor anchor = Anchor::Center, bool bBold = false);
    // A rounded button standing on a darker edge, with a bold caption; a click sends
    // method to receiver with the argument.
    static engine::UIButton* Button(engine::GameObject& parent, const std::string& name,
                                    engine::Vector2 at, engine::Vector2 size,
                                    const engine::Color& face, const std::string& caption,
                                    engine::GameObject* receiver, const std::string& method,
                                    std::any argument, const ButtonLook& look);
    static engine::UIButton* Button(engine::GameObject& parent, const std::string& name,
                                    engine::Vector2 at, engine::Vector2 size,
                                    const engine::Color& face, const std::string& caption,
                                    engine::GameObject* receiver, const std::string& method,
                                    std::any argument = {});
};
