// The pieces only the lobby's screens are made of: framed windows over a dimmed screen, coin
// and ticket icons, star ratings, and amounts as the lobby writes them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"

namespace engine {
class UISprite;
}  // namespace engine

class LobbyStyle {
  public:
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
};
