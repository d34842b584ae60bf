// One stage of the level select: its number, a lock until the player reaches it, the best
// time and stars once open, a play button and the leaderboard marks. Named "LevelSlot_"
// and the stage number.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tables/StarScale.h"

namespace engine {
class GameObject;
class UIButton;
class UILabel;
class UISprite;
}  // namespace engine

class LevelSlot : public engine::Component {
  public:
    static constexpr float WIDTH = 640.0f;
    static constexpr float HEIGHT = 96.0f;

    engine::Ref<engine::UILabel> labelLevelClose;
    engine::Ref<engine::UILabel> labelLevelOpen;
    engine::Ref<engine::UILabel> labelLevelBest;
    engine::Ref<engine::GameObject> objOpen;
    engine::Ref<engine::GameObject> transPlayBtn;
    engine::Ref<engine::GameObject> objHasRank;
    engine::Ref<engine::GameObject> objHasRank2;
    engine::Ref<engine::UIButton> btnRank;
    engine::Ref<engine::UIButton> btnRankDisable;
    std::array<engine::Ref<engine::GameObject>, StarScale::MAX_STARS>
        objStars;  // entry i: i + 1 stars
    engine::Ref<engine::UISprite> sprBadge;
    engine::Ref<engine::GameObject> objLastMark;
    int m_nLevel = 1;

    // The slot of stage nLevel below parent.
    static LevelSlot* Build(engine::GameObject& parent, int nLevel);

    void Awake() override;
    void Start() override;

    void OnClickGotoGame();
};
