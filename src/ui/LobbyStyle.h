// The look shared by the lobby's screens: its colours, and builders for the pieces every
// screen is made of (framed windows over a dimmed screen, raised buttons, labels, shapes).
#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"

namespace engine {
class UIButton;
class UILabel;
class UISprite;
}  // namespace engine

class LobbyStyle {
  public:
    static constexpr engine::Color kInk = engine::Color::Rgb(0x24324A);
    static constexpr engine::Color kPaper = engine::Color::Rgb(0xFFF7E8);
    static constexpr engine::Color kPaperDim = engine::Color::Rgb(0xE9DFCC);
    static constexpr engine::Color kGold = engine::Color::Rgb(0xFFC83D);
    static constexpr engine::Color kGreen = engine::Color::Rgb(0x3FAE64);
    static constexpr engine::Color kBlue = engine::Color::Rgb(0x3D8BFF);
    static constexpr engine::Color kOrange = engine::Color::Rgb(0xFF8A3D);
    static constexpr engine::Color kRed = engine::Color::Rgb(0xE5674B);
    static constexpr engine::Color kPurple = engine::Color::Rgb(0x8E6CEF);
    static constexpr engine::Color kGrey = engine::Color::Rgb(0x8A93A3);
    static constexpr engine::Color kBar = engine::Color::Rgb(0x1B2230, 0.78f);

    static engine::GameObject& Node(const std::string& name, engine::GameObject& parent,
                                    engine::Vector2 at = {});
    static engine::UISprite* Sprite(engine::GameObject& object, engine::ShapeKind kind,
                                    engine::Vector2 size, const engine::Color& color,
                                    int depth = 0);
    // A child object holding only a shape.
    static engine::UISprite* Shape(engine::GameObject& parent, const std::string& name,
                                   engine::ShapeKind kind, engine::Vector2 at, engine::Vector2 size,
                                   const engine::Color& color, int depth = 0);
    // A child object holding only a text, shadowed so that it reads over any picture.
    static engine::UILabel* Label(engine::GameObject& parent, const std::string& name,
                                  engine::Vector2 at, const std::string& text, int size,
                                  const engine::Color& color = engine::Color::White(),
                                  int depth = 6);
    // A rounded button standing on a darker edge, with a bold caption; a click sends
    // method to receiver with the argument. Its widgets take depths depth .. depth + 4.
    static engine::UIButton* Button(engine::GameObject& parent, const std::string& name,
                                    engine::Vector2 at, engine::Vector2 size,
                                    const engine::Color& face, const std::string& caption,
                                    engine::GameObject* receiver, const std::string& method,
                                    std::any argument = {}, int fontSize = 30, int depth = 2);
    // A framed window over a dimmed screen that swallows presses around it, drawn at
    // that panel depth, with a title ribbon and a close button sending "OnClickClose" to
    // receiver (or closeMethod). The window's content goes below the returned object.
    static engine::GameObject& Window(engine::GameObject& parent, const std::string& name,
                                      engine::Vector2 size, const std::string& title, int depth,
                                      engine::GameObject& receiver,
                                      const std::string& closeMethod = "OnClickClose");
    // A coin: a gold disc with a lighter face and a darker rim.
    static engine::GameObject& CoinIcon(engine::GameObject& parent, const std::string& name,
                                        engine::Vector2 at, float size, int depth);
    // A ticket: an orange stub with notched ends.
    static engine::GameObject& TicketIcon(engine::GameObject& parent, const std::string& name,
                                          engine::Vector2 at, float size, int depth);

    // A row of five stars, starSize each, filled from the left (a rating of stars/5).
    static engine::UISprite* StarRow(engine::GameObject& parent, const std::string& name,
                                     engine::Vector2 at, float starSize, const engine::Color& color,
                                     int depth);

    // 1234567 as "1,234,567".
    static std::string Thousands(std::int64_t nValue);
};
