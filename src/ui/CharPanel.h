// The character panel: every character on sale in a sideways scrolling row of slots, bought
// with gold after a question box and chosen to play. A purchase flies a card with the new
// character out of its slot.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class UIGrid;
class UILabel;
class UIScrollView;
}  // namespace engine

class CharPanel : public engine::Component {
  public:
    static constexpr int VISIBLE_SLOTS = 4;

    struct cBuy {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::UILabel> labelName;
        engine::Ref<engine::GameObject> sprChar;
    };

    std::string pfSlot;  // the slot template
    engine::Ref<engine::UIGrid> gridChar;
    engine::Ref<engine::GameObject> objArrowPrev;
    engine::Ref<engine::GameObject> objArrowNext;
    engine::Ref<engine::GameObject> transCliping;
    engine::Ref<engine::UIScrollView> scrollChar;
    cBuy m_Buy;
    float m_fMinPos = 0.0f;
    float m_fMaxPos = 0.0f;
    std::string m_strBuyItemName;

    // The panel's window below parent (hidden), drawn at that panel depth.
    static CharPanel* Build(engine::GameObject& parent, int nDepth);

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnClickBuyChar(engine::GameObject* obj);
    void OnMsgOkBuyChar(int nId);
    void BuyCharOk(int nId);
    void OnClickEquipChar(engine::GameObject* obj);
    void UpdateInven();
    void OnClickClose();

  private:
    void BuildSlots();
    void ShowBuyBox(int nId);
};
