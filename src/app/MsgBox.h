// The one overlay every pop-up goes through: a modal message box with one or two buttons whose
// OK calls a method by name on a target object, a status bar that hides itself, a spinner
// while a server reply is awaited, and a full-screen loading fade. Made once per run from the
// template "MsgBoxPanel"; one view is shown at a time and a new one replaces it.
#pragma once

#include <any>
#include <array>
#include <string>

#include "app/SceneSingleton.h"
#include "app/eString.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class UILabel;
class UIPanel;
class UISprite;
}  // namespace engine

class MsgBox : public SceneSingleton<MsgBox> {
  public:
    struct cBox {
        engine::Ref<engine::GameObject> objOkBtn;
        engine::Ref<engine::UILabel> labelOkBtnText;
        engine::Ref<engine::GameObject> objCancelBtn;
        engine::Ref<engine::UILabel> labelCancelBtnText;
        engine::Ref<engine::UILabel> labelMsgText;
    };
    struct cBar {
        engine::Ref<engine::UILabel> labelText;
        engine::Ref<engine::UISprite> sprTextBg;
    };
    struct cWaiting {
        engine::Ref<engine::UILabel> labelText;
        engine::Ref<engine::UISprite> sprTextBg;
    };
    struct cLoading {
        engine::Ref<engine::GameObject> objRoot;  // carries the full-screen panel
        engine::Ref<engine::UILabel> labelText;
        engine::Ref<engine::UISprite> sprTextBg;
    };

    enum eTab { TAB_BOX = 0, TAB_BAR = 1, TAB_WAITING = 2 };

    static constexpr float TIME_WAIT_SERVER_REPLY = 6.0f;
    static constexpr float FADE_SPEED = 3.0f;
    // Where OK sits beside Cancel.
    static constexpr float OK_BUTTON_X = 105.0f;

    // Configured by the template.
    engine::Ref<engine::GameObject> objMsgRoot;
    std::array<engine::Ref<engine::GameObject>, 3> objTab;
    cBox m_Box;
    cBar m_Bar;
    cWaiting m_Waiting;
    cLoading m_Loading;

    // The callback of the box on screen and its type.
    static inline engine::Ref<engine::GameObject> _target;
    static inline std::string _functionName;
    static inline std::any _value;
    static inline MsgType _curType = MsgType::MB_OK;

    // Seconds left before the view on screen hides itself; 0 keeps it up.
    float _ElapseTime = 0.0f;
    // The scene's UI input object, switched off while a box is up.
    engine::Ref<engine::GameObject> objEventSystem;
    // The loading fade's progress, 1 to 0.
    float m_fGrapTimer = 0.0f;

    // Builds the overlay's views under root, with a MsgBox on root that knows them.
    static MsgBox* BuildPanel(engine::GameObject& root);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // The modal box. OK calls funcName on targetName with value; nothing is called when the
    // target is gone or has no such method.
    void ShowMsgBox(const std::string& szMsg, MsgType type,
                    engine::GameObject* targetName = nullptr, const std::string& funcName = {},
                    std::any value = {});
    void ShowMsgBox(eString eK, MsgType type, engine::GameObject* targetName = nullptr,
                    const std::string& funcName = {}, std::any value = {});
    // The same, hidden after timeE seconds unless a button comes first.
    void ShowMsgBoxAutoHide(const std::string& szMsg, MsgType type, engine::GameObject* targetName,
                            const std::string& funcName, std::any value, float timeE);
    void ShowMsgBoxAutoHide(eString eK, MsgType type, engine::GameObject* targetName,
                            const std::string& funcName, std::any value, float timeE);
    // Only in administrator builds.
    void Admin_ShowMsgBox(const std::string& szMsg, MsgType type,
                          engine::GameObject* targetName = nullptr,
                          const std::string& funcName = {}, std::any value = {});

    void ShowStatusBar(const std::string& str, float timeE);
    void ShowStatusBar(eString eK, float timeE);
    // Stays up until something replaces or hides it (1000 s).
    void ShowStatusBarContinue(eString eK);
    // Only in administrator builds.
    void Admin_ShowStatusBar(const std::string& str, float timeE);

    // The spinner, with str under it when given; it hides itself TIME_WAIT_SERVER_REPLY
    // seconds after the call that put it up, whatever calls follow.
    void Waiting(const std::string& str = {});
    bool IS_WAIT_SERVER() const { return m_bWaitServer; }

    // Hides whatever view is up and gives the scene its UI input back. bAll is kept for the
    // callers that pass it; every view goes either way.
    void HideMsg(bool bAll = true);
    bool IsActiveMsg() const;
    // The view on screen, or -1.
    int ShownTab() const;

    void OnClickOk();
    void OnClickCancel();
    // The back key on a box: the callback (unless OK/Cancel), with this overlay's object as
    // its argument, then Cancel.
    void OnBaseCancel();

    // Raises the full-screen cover over 1/3 s, then shows strText on it.
    engine::Coroutine coFadeOut(std::string strText);
    // Hides the text and lowers the cover over 1/3 s.
    engine::Coroutine coFadeIn();
    bool IsFadeOutStarted() const;

  private:
    void BuildViews();
    void ShowTab(eTab eShow);
    // Sets a text and fits its background around it.
    static void SetSizedText(engine::UILabel* label, engine::UISprite* background,
                             const std::string& text);
    void SetButtons(MsgType type);
    void ShowStatusBarText(const std::string& str, float timeE);
    engine::Coroutine coWaitingReset();
    void StopWaitingReset();
    engine::UIPanel* LoadingPanel() const;

    bool m_bWaitServer = false;
    bool m_bEventSystemOff = false;  // switched off by a box and not yet back on
    engine::CoroutineId m_nWaitingReset = 0;
    int m_nShownFrame = -1;  // the frame the box on screen came up in
    engine::Ref<engine::GameObject> m_objSpinner;
    float m_fSpinTime = 0.0f;
};
