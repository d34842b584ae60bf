// A small flag for a two-letter country code, drawn from stripes and a few plain marks (a
// disc, a star, a cross, a corner box, a band at the hoist). The object carries the code as
// its name; a code the game has no art for draws nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UISprite;
}  // namespace engine

class CountryFlag : public engine::Component {
  public:
    static constexpr float WIDTH = 36.0f;
    static constexpr float HEIGHT = 24.0f;

    static CountryFlag* Build(engine::GameObject& parent, engine::Vector2 at, int nDepth);

    // Redraws for that code; false (and nothing drawn) when there is no art for it.
    bool SetCode(std::string_view strCode);
    static bool HasArt(std::string_view strCode);

  private:
    // The next piece of the flag, reused from earlier codes where there is one.
    engine::UISprite& Piece(std::size_t& nUsed);

    std::vector<engine::Ref<engine::UISprite>> m_pieces;
    int m_nDepth = 0;
};
