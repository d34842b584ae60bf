// The one-time rating prompt, made from the template "ReviewPanel": five stars to choose;
// five open the game's store page, fewer get a thank-you. While it is up the scene's own UI
// takes no input.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class UILabel;
class UISprite;
}  // namespace engine

class Review : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = "ReviewPanel";
    static constexpr int MAX_STAR = 5;

    engine::Ref<engine::UILabel> labelTitle;
    engine::Ref<engine::UILabel> labelText;
    engine::Ref<engine::UILabel> labelRateBtn;
    engine::Ref<engine::UISprite> sprFill;
    engine::Ref<engine::GameObject> objRating;
    engine::Ref<engine::GameObject> objNoGood;
    engine::Ref<engine::UILabel> labelNoGoodText;
    int m_nStarCount = 0;
    engine::Ref<engine::GameObject> objEventSystem;

    // The template's tree under root.
    static void BuildTemplate(engine::GameObject& root);

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    void OnClickStar(engine::GameObject* obj);
    void OnClickRate();
    void OnClickOk();
};
