// The level select: a scrolling list with one slot per stage, opened where the player last
// played, beside a summary of the player's progress (level, plays, best speed, stars).
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class UIGrid;
class UILabel;
class UIScrollView;
}  // namespace engine

class RankPanel;

class LevelPanel : public engine::Component {
  public:
    static constexpr float ROW_HEIGHT = 104.0f;
    static constexpr float VIEW_HEIGHT = 470.0f;

    struct cInfo {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::UILabel> labelLevel;
        engine::Ref<engine::UILabel> labelPlay;
        std::array<engine::Ref<engine::UILabel>, 5> labelStars;  // i: stages of i + 1 stars
    };

    engine::Ref<engine::GameObject> transCliping;  // the scrolled content
    engine::Ref<engine::UIScrollView> scrollStage;
    // A stage's leaderboard view; the slots offer their leaderboard buttons once it is set.
    engine::Ref<RankPanel> m_RankPanel;
    engine::Ref<engine::UILabel> labelRankLevel;
    engine::Ref<engine::UIGrid> gridLevel;
    cInfo m_Info;
    int m_nLevel = 0;

    // The panel's window below parent (hidden), drawn at that panel depth, with a slot for
    // every stage number 1 .. MAX_LEVEL.
    static LevelPanel* Build(engine::GameObject& parent, int nDepth);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OnClickRank(engine::GameObject* obj);
    void OpenRankPanel();
    void OnActionServiceConnected();
    void UpdateInfo();
    void OnClickClose();
    // Back from a stage's leaderboard to the summary.
    void OnClickCloseRank();

  private:
    void ScrollToLastStage();

    engine::Subscription m_serviceConnected;  // while waiting for a sign-in
};
