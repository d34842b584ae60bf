// One character in the character panel: picture, name, price and the buy or equip
// button, with marks for owned and equipped. Named "CharSlot_" and the character id.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class UIButton;
class UILabel;
}  // namespace engine

class CharSlot : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = "CharSlot";
    static constexpr float WIDTH = 250.0f;
    static constexpr float HEIGHT = 380.0f;

    struct cAdmin {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::UILabel> labelForce;
        engine::Ref<engine::UILabel> labelAngle;
    };

    engine::Ref<engine::UILabel> labelName;
    engine::Ref<engine::UILabel> labelPrice;
    engine::Ref<engine::GameObject> objCoin;
    engine::Ref<engine::GameObject> sprChar;  // the picture is drawn below it
    engine::Ref<engine::GameObject> objOwner;
    engine::Ref<engine::GameObject> objEquip;
    engine::Ref<engine::UIButton> btnEquip;
    engine::Ref<engine::UIButton> btnBuy;
    cAdmin m_Admin;
    int m_nIndex = 0;

    // The slot template's tree under root.
    static void BuildTemplate(engine::GameObject& root);

    void InitSet(int k);
    void Reset() { UpdateSlot(); }
    // Fills the slot from the character table and the player's data.
    void UpdateSlot();

  private:
    std::string m_strShownImage;
};
