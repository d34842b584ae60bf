// The makers' test panel of admin builds: progress edited directly (level, level stars, quest
// step), the admin view switched, the language changed, a gold coupon, an online race alone
// on a local host, and the report of measured block times.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

class PopupList;
class TextField;

class AdminPanel : public engine::Component {
  public:
    static constexpr int GOLD_COUPON = 10000;
    // A step with the left Control key held.
    static constexpr int BIG_STEP = 5;

    engine::Ref<TextField> inputCoupon;
    engine::Ref<engine::UILabel> labelAdmin;
    engine::Ref<engine::UILabel> labelLevel;
    engine::Ref<engine::UILabel> labelQuestStep;
    engine::Ref<engine::UILabel> labelQuestGrade;
    engine::Ref<engine::UILabel> labelQuestTime;  // on the report's own panel
    engine::Ref<PopupList> popupLang;

    // The panel's window below parent (hidden), drawn at that panel depth; the report's
    // window above it.
    static AdminPanel* Build(engine::GameObject& parent, int nDepth);

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    void OnClickClose();
    void OnChangeLanguage(int nIndex);
    void OnClickLevelInit();
    void OnClickLevelStar();
    void OnClickLevelFull();
    void OnClickLevelUp();
    void OnClickLevelDown();
    void OnClickAdminOff();
    void OnSubmitCoupon();
    void OnClickLoadDataFromCloud() {}
    void OnClickCloudClear();
    void OnClickMultiSolo();
    void OnClickQuestStepUp();
    void OnClickQuestStepDown();
    void ChangeStep(int n);
    void OnClickQuestClear();
    void OnClickQuestSkip();
    void OnClickOpenQuestTime();
    void OnClickCloseQuestTime();

  private:
    static int Step();
    static void RefreshLobbyQuest();
    void ShowAdmin();
    void ShowLevel();
    void ShowQuest();

    engine::Ref<engine::GameObject> m_objQuestTime;  // the report's panel
};
