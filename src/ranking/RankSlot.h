// One row of a leaderboard view: the place, the player's flag and name, and the score in
// the board's display type (the split label for star counts and figures).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "ranking/cRank.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

class CountryFlag;

class RankSlot : public engine::Component {
  public:
    static constexpr float HEIGHT = 58.0f;

    engine::Ref<engine::UILabel> labelRank;
    engine::Ref<engine::UILabel> labelName;
    engine::Ref<engine::UILabel> labelScore;
    engine::Ref<engine::UILabel> labelScoreSplit;
    engine::Ref<CountryFlag> sprFlag;
    engine::Ref<engine::UISprite> sprBg;
    engine::Ref<engine::UILabel> labelFlagAdmin;
    RankType m_eRankType = RankType::Point;
    engine::Color m_colorBg = engine::Color::White();
    bool Is_bSprit = false;
    int m_nNameChars = 16;  // longer names are cut to fit the row

    // A row of that width below parent, drawn from that depth up.
    static RankSlot* Build(engine::GameObject& parent, const std::string& name, float fWidth,
                           int nDepth);

    void SetType(const engine::Color& colorBg, RankType eRankType);
    void SetInfo(const cUser& info);
    void SetScrollInfo(const cUser& info, float fHeight);
    // Its place within the grid, from the grid's top.
    void SetHeight(float fHeight);
};
