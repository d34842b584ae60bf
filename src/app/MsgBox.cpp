/*
 * Shows the game's messages over any scene: a box with buttons, a timed status bar, a spinner for
 * waits, and a separate loading cover that fades. The first three are tabs under one root. ShowTab
 * puts up one and hides the others, and HideMsg hides the root and ends the wait. A box switches
 * the scene's event system off and remembers having done so, so that whatever replaces or hides
 * the box can switch it on again. Button clicks come back as messages to this object, and OK
 * passes the stored function name and value to the stored target. The cover is driven by two
 * coroutines and is untouched by the tabs.
 */
#include "app/MsgBox.h"

#include <algorithm>
#include <cmath>

#include "app/CommonManager.h"
#include "app/Define.h"
#include "app/GameString.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::UILabel;
using engine::UISprite;
using engine::Vector2;

// Drawn over every screen of the game; the loading cover goes over the box as well.
constexpr int kMsgPanelDepth = 1100;
constexpr int kLoadingPanelDepth = 1200;
// What a fitted text background adds around the printed text.
constexpr float kTextPadWidth = 24.0f;
constexpr float kTextPadHeight = 12.0f;
// Frame times add up in floats; a 1.5 s bar must not linger one frame for a rounding error.
constexpr float kTimeTolerance = 1e-4f;
// The spinner turns in steps, one dot at a time.
constexpr int kSpinnerDots = 8;
// A full turn takes 8 steps of 0.09 s, or 0.72 s.
constexpr float kSpinnerStep = 0.09f;

constexpr Color kInk = Color::Rgb(0x24324A);
constexpr Color kPaper = Color::Rgb(0xFFF7E8);
constexpr Color kOkFace = Color::Rgb(0x3FAE64);
constexpr Color kOkEdge = Color::Rgb(0x2A7A45);
constexpr Color kCancelFace = Color::Rgb(0xE5674B);
constexpr Color kCancelEdge = Color::Rgb(0xA5432F);
constexpr Color kBarBack = Color::Rgb(0x1B2230, 0.9f);
constexpr Color kCover = Color::Rgb(0x111827);

// Makes a named child of parent; the position is relative to that parent.
GameObject& Node(const char* name, GameObject& parent, Vector2 at = {}) {
    GameObject& o = engine::NewObject(name, &parent);
    o.transform().LocalPosition(at);
    return o;
}

UISprite* Shape(GameObject& o, ShapeKind kind, Vector2 size, const Color& color, int depth) {
    auto* sprite = o.AddComponent<UISprite>();
    sprite->Shape(kind);
    sprite->Size(size.x, size.y);
    sprite->Color(color);
    sprite->Depth(depth);
    return sprite;
}

UILabel* Text(GameObject& o, int size, const Color& color, int depth) {
    auto* label = o.AddComponent<UILabel>();
    label->FontSize(size);
    label->Color(color);
    label->Depth(depth);
    return label;
}

// A rounded button with a darker edge under it, so that it stands off the panel, and a
// caption; its face darkens while pressed. A click sends `method` to the overlay's object.
GameObject& Button(GameObject& parent, const char* name, Vector2 at, const Color& face,
                   const Color& edge, GameObject& receiver, const char* method, UILabel*& caption) {
    GameObject& button = Node(name, parent, at);
    // The edge is a child of the button yet has a lower depth than the face, so it is drawn behind
    // it. Both are the same size, and the 6 units it sits lower are what shows as the dark strip.
    Shape(Node("Edge", button, {0, -6}), ShapeKind::RoundedBox, {190, 68}, edge, 2);
    UISprite* faceSprite = Shape(button, ShapeKind::RoundedBox, {190, 68}, face, 3);
    auto* pressable = button.AddComponent<engine::UIButton>();
    pressable->TintTarget(faceSprite);
    engine::UIButtonColors colors;
    colors.hover = Color(1.08f, 1.08f, 1.08f, 1.0f);
    colors.pressed = Color(0.72f, 0.72f, 0.72f, 1.0f);
    pressable->Colors(colors);
    // The name must match one that the receiver has registered, as MsgBox::Awake does for its own;
    // the compiler does not check the pairing.
    pressable->ClickMessage(&receiver, method);
    caption = Text(Node("Label", button, {0, 2}), 28, Color::White(), 4);
    caption->Bold(true);
    caption->Effect(engine::UITextEffect::Shadow);
    caption->EffectColor(edge.WithAlpha(0.9f));
    return button;
}

// A fitted dark pill and the white text on it, below parent.
void TextPill(GameObject& parent, Vector2 at, int fontSize, engine::Ref<UILabel>& label,
              engine::Ref<UISprite>& background) {
    // The 48 by 48 size is only a start; SetSizedText fits the pill to its text each time one is
    // set.
    background = Shape(Node("sprTextBg", parent, at), ShapeKind::RoundedBox, {48, 48}, kBarBack, 1);
    UILabel* text = Text(Node("labelText", parent, at), fontSize, Color::White(), 2);
    text->MaxWidth(1000.0f);
    label = text;
}

// Switches the component's whole object on or off, not just the component. A null component is
// skipped, so callers can pass what Ref::Get returns unchecked.
void SetShown(engine::Component* component, bool shown) {
    if (component != nullptr) component->gameObject().SetActive(shown);
}

}  // namespace

MsgBox* MsgBox::BuildPanel(GameObject& root) {
    auto* box = root.AddComponent<MsgBox>();
    box->BuildViews();
    return box;
}

// Builds all the views in code under this object and keeps references to the parts that change
// later. Setting objMsgRoot also tells Awake that the views exist, so it does not build a second
// set.
void MsgBox::BuildViews() {
    GameObject& self = gameObject();
    engine::Engine::BuildScope scope(self.GetEngine());

    GameObject& msgRoot = Node("MsgRoot", self);
    msgRoot.AddComponent<engine::UIRoot>();
    msgRoot.AddComponent<engine::UIPanel>()->Depth(kMsgPanelDepth);
    // Its own input, so that the box answers while the scene's "EventSystem" is off.
    Node("MsgEventSystem", msgRoot).AddComponent<engine::UIEventSystem>();
    objMsgRoot = &msgRoot;

    // 0: the box, over a dimmed screen that swallows presses outside it.
    GameObject& tabBox = Node("Tab_Box", msgRoot);
    Shape(Node("sprDim", tabBox), ShapeKind::Box, {Define::SCREEN_WIDTH, Define::SCREEN_HEIGHT},
          Color::Black().WithAlpha(0.55f), 0)
        ->RaycastTarget(true);
    // The frame is 16 units larger than the panel both ways, which leaves an ink border of 8 units
    // on each side.
    Shape(Node("sprFrame", tabBox), ShapeKind::RoundedBox, {620, 330}, kInk, 0);
    Shape(Node("sprPanel", tabBox), ShapeKind::RoundedBox, {604, 314}, kPaper, 1);
    UILabel* message = Text(Node("labelMsgText", tabBox, {0, 45}), 28, kInk, 4);
    message->MaxWidth(560.0f);
    m_Box.labelMsgText = message;
    // Both Button calls below fill this one variable, so each result has to be stored before the
    // next call overwrites it.
    UILabel* caption = nullptr;
    m_Box.objOkBtn = &Button(tabBox, "objOkBtn", {OK_BUTTON_X, -95}, kOkFace, kOkEdge, self,
                             "OnClickOk", caption);
    m_Box.labelOkBtnText = caption;
    m_Box.objCancelBtn = &Button(tabBox, "objCancelBtn", {-OK_BUTTON_X, -95}, kCancelFace,
                                 kCancelEdge, self, "OnClickCancel", caption);
    m_Box.labelCancelBtnText = caption;
    // The index must agree with the eTab value: ShowTab and ShownTab tell the views apart by their
    // place in objTab.
    objTab[TAB_BOX] = &tabBox;

    // 1: the status bar, low on the screen.
    GameObject& tabBar = Node("Tab_Bar", msgRoot);
    TextPill(tabBar, {0, -240}, 26, m_Bar.labelText, m_Bar.sprTextBg);
    objTab[TAB_BAR] = &tabBar;

    // 2: the spinner in a dark tile, its text under it.
    GameObject& tabWaiting = Node("Tab_Waiting", msgRoot);
    Shape(Node("sprTile", tabWaiting, {0, 20}), ShapeKind::RoundedBox, {128, 128}, kBarBack, 0);
    GameObject& spinner = Node("Spinner", tabWaiting, {0, 20});
    // Eight dots, 45 degrees apart on a circle of radius 34, grow in size and opacity around the
    // ring. The first has fade 1/8, so it is 10.75 wide with alpha about 0.34; the last has fade
    // 1, so it is 16 wide and opaque. This uneven ring is what makes the turning visible.
    for (int i = 0; i < kSpinnerDots; ++i) {
        const float angle = 2.0f * engine::math::kPi * static_cast<float>(i) / kSpinnerDots;
        const float fade = static_cast<float>(i + 1) / kSpinnerDots;
        Shape(Node("Dot", spinner, {34.0f * std::cos(angle), 34.0f * std::sin(angle)}),
              ShapeKind::Circle, {10.0f + 6.0f * fade, 10.0f + 6.0f * fade},
              Color::White().WithAlpha(0.25f + 0.75f * fade), 1);
    }
    m_objSpinner = &spinner;
    TextPill(tabWaiting, {0, -80}, 24, m_Waiting.labelText, m_Waiting.sprTextBg);
    objTab[TAB_WAITING] = &tabWaiting;

    // The loading cover, a root of its own so that hiding a view leaves it alone.
    GameObject& loading = Node("LoadingRoot", self);
    loading.AddComponent<engine::UIRoot>();
    loading.AddComponent<engine::UIPanel>()->Depth(kLoadingPanelDepth);
    Shape(Node("sprCover", loading), ShapeKind::Box, {Define::SCREEN_WIDTH, Define::SCREEN_HEIGHT},
          kCover, 0)
        ->RaycastTarget(true);
    TextPill(loading, {0, -280}, 28, m_Loading.labelText, m_Loading.sprTextBg);
    m_Loading.objRoot = &loading;
}

void MsgBox::Awake() {
    SceneSingleton<MsgBox>::Awake();
    // Made on demand rather than from the template: it brings its own views.
    if (!objMsgRoot) BuildViews();

    // These names are the ones BuildViews gives to the buttons, so a rename has to be made in both
    // places.
    RegisterMessage("OnClickOk", [this] { OnClickOk(); });
    RegisterMessage("OnClickCancel", [this] { OnClickCancel(); });
    RegisterMessage("OnBaseCancel", [this] { OnBaseCancel(); });

    m_bWaitServer = false;
    _curType = MsgType::MB_OK;
    _target.Reset();
    _functionName.clear();
    _value.reset();
    // The views stay built and are only switched off; showing a message later just activates them.
    if (GameObject* root = objMsgRoot.Get()) root->SetActive(false);
    if (GameObject* loading = m_Loading.objRoot.Get()) loading->SetActive(false);
}

void MsgBox::Update() {
    // Messages keep real time: a paused stage stops the game's clock, not what is said over it.
    const int nTab = ShownTab();
    // A box with a time of 0 waits for an answer, and only one given a time counts down. The bar
    // counts down in any case, so a bar shown with 0 goes away at the next Update.
    if (nTab == TAB_BAR || (nTab == TAB_BOX && _ElapseTime > 0.0f)) {
        _ElapseTime -= engine::Time::UnscaledDeltaTime();
        if (_ElapseTime <= kTimeTolerance) {
            _ElapseTime = 0.0f;
            HideMsg(true);
        }
    } else if (nTab == TAB_WAITING) {
        if (GameObject* spinner = m_objSpinner.Get()) {
            m_fSpinTime += engine::Time::UnscaledDeltaTime();
            // The division picks the step and the remainder keeps it from 0 to 7. After 0.5 s, 0.5
            // / 0.09 is cut to 5, which turns the ring by -225 degrees.
            const int nStep = static_cast<int>(m_fSpinTime / kSpinnerStep) % kSpinnerDots;
            spinner->transform().LocalRotation(-360.0f * nStep / kSpinnerDots);
        }
    }
}

void MsgBox::LateUpdate() {
    // The back key answers a box, but not in the frame it came up (the key that raised it).
    if (ShownTab() == TAB_BOX && m_nShownFrame != engine::Time::FrameCount() &&
        engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
        OnBaseCancel();
    }
}

// There is one box and no queue: a new call replaces the text, buttons and reply target of a box
// still up, and the earlier target hears nothing.
void MsgBox::ShowMsgBox(const std::string& szMsg, MsgType type, GameObject* targetName,
                        const std::string& funcName, std::any value) {
    // Only the box takes input while it is up.
    if (GameObject* found = engine::Find("EventSystem")) objEventSystem = found;
    // The flag is set only when this call did the switching off, so an event system that was
    // already off for another reason is not switched on at the end. If a second box comes while
    // the first is up, the system is already off and the flag from the first call stands. When
    // Find gives nothing, the reference from an earlier call is kept.
    if (GameObject* events = objEventSystem.Get(); events != nullptr && events->ActiveSelf()) {
        events->SetActive(false);
        m_bEventSystemOff = true;
    }

    // 0 means no time limit. It also clears what is left of an earlier bar's time, which would
    // otherwise close this box.
    _ElapseTime = 0.0f;
    ShowTab(TAB_BOX);
    if (UILabel* label = m_Box.labelMsgText.Get()) label->Text(szMsg);
    SetButtons(type);

    _target = targetName;
    _functionName = funcName;
    _value = std::move(value);
    _curType = type;
    // LateUpdate compares this with the current frame to ignore the key press that raised the box.
    m_nShownFrame = engine::Time::FrameCount();
}

void MsgBox::ShowMsgBox(eString eK, MsgType type, GameObject* targetName,
                        const std::string& funcName, std::any value) {
    ShowMsgBox(GameString::instance()->GetString(eK), type, targetName, funcName, std::move(value));
}

void MsgBox::ShowMsgBoxAutoHide(const std::string& szMsg, MsgType type, GameObject* targetName,
                                const std::string& funcName, std::any value, float timeE) {
    ShowMsgBox(szMsg, type, targetName, funcName, std::move(value));
    // Has to follow ShowMsgBox, which sets the time back to 0. A box that runs out is hidden by
    // Update without any message to the target.
    _ElapseTime = timeE;
}

void MsgBox::ShowMsgBoxAutoHide(eString eK, MsgType type, GameObject* targetName,
                                const std::string& funcName, std::any value, float timeE) {
    ShowMsgBox(eK, type, targetName, funcName, std::move(value));
    _ElapseTime = timeE;
}

void MsgBox::Admin_ShowMsgBox(const std::string& szMsg, MsgType type, GameObject* targetName,
                              const std::string& funcName, std::any value) {
    if (Define::READONLY_IS_ADMIN) ShowMsgBox(szMsg, type, targetName, funcName, std::move(value));
}

// The same two buttons serve every type, so each case but MB_SELECT must set all that another case
// may have changed. The one-button types hide Cancel and centre OK; the two-button types bring
// Cancel back and move OK to its side again.
void MsgBox::SetButtons(MsgType type) {
    GameObject* ok = m_Box.objOkBtn.Get();
    GameObject* cancel = m_Box.objCancelBtn.Get();
    const auto caption = [](const engine::Ref<UILabel>& label, eString eK) {
        if (UILabel* l = label.Get()) l->Text(GameString::instance()->GetString(eK));
    };
    const auto placeOk = [ok](float x) {
        if (ok == nullptr) return;
        // Read first and written back, so that only x changes and the button keeps its height.
        engine::Vector3 at = ok->transform().LocalPosition();
        at.x = x;
        ok->transform().LocalPosition(at);
    };
    switch (type) {
        case MsgType::MB_OK:
        case MsgType::MB_EXIT:
            if (cancel != nullptr) cancel->SetActive(false);
            placeOk(0.0f);
            caption(m_Box.labelOkBtnText,
                    type == MsgType::MB_EXIT ? eString::BUTTON_EXIT : eString::BUTTON_OK);
            break;
        case MsgType::MB_OK_CANCEL:
        case MsgType::MB_RETRY: {
            const bool bRetry = type == MsgType::MB_RETRY;
            if (cancel != nullptr) cancel->SetActive(true);
            placeOk(OK_BUTTON_X);
            caption(m_Box.labelOkBtnText, bRetry ? eString::BUTTON_RETRY : eString::BUTTON_OK);
            caption(m_Box.labelCancelBtnText,
                    bRetry ? eString::BUTTON_EXIT : eString::BUTTON_CANCEL);
            break;
        }
        case MsgType::MB_SELECT:
            break;  // the caller has set the buttons up
    }
}

void MsgBox::ShowStatusBar(const std::string& str, float timeE) {
    engine::Log::Debug("> status bar ({} s) : {}", timeE, str);
    ShowStatusBarText(str, timeE);
}

void MsgBox::ShowStatusBar(eString eK, float timeE) {
    const std::string& str = GameString::instance()->GetString(eK);
    engine::Log::Debug("> status bar ({} s) : #{} {}", timeE, static_cast<int>(eK), str);
    ShowStatusBarText(str, timeE);
}

// Not truly endless: the bar goes away by itself after 1000 s, nearly 17 minutes, unless something
// hides or replaces it sooner.
void MsgBox::ShowStatusBarContinue(eString eK) {
    ShowStatusBar(eK, 1000.0f);
}

void MsgBox::Admin_ShowStatusBar(const std::string& str, float timeE) {
    if (Define::READONLY_IS_ADMIN) ShowStatusBar(str, timeE);
}

// Both ShowStatusBar overloads end here. A bar shown while another is up replaces its text and
// starts the time afresh.
void MsgBox::ShowStatusBarText(const std::string& str, float timeE) {
    ShowTab(TAB_BAR);
    SetSizedText(m_Bar.labelText.Get(), m_Bar.sprTextBg.Get(), str);
    _ElapseTime = timeE;
}

// Shows the spinner until HideMsg, another view or the time limit ends it. With an empty text the
// label and its pill are hidden, leaving only the spinner.
void MsgBox::Waiting(const std::string& str) {
    ShowTab(TAB_WAITING);
    // Set after ShowTab, which leaves the flag and the running reset alone only when it is given
    // TAB_WAITING.
    m_bWaitServer = true;
    const bool bText = !str.empty();
    SetShown(m_Waiting.labelText.Get(), bText);
    SetShown(m_Waiting.sprTextBg.Get(), bText);
    if (bText) SetSizedText(m_Waiting.labelText.Get(), m_Waiting.sprTextBg.Get(), str);
    // The reset of the first call stands; later calls do not push it back.
    if (m_nWaitingReset == 0) m_nWaitingReset = StartCoroutine(coWaitingReset());
}

engine::Coroutine MsgBox::coWaitingReset() {
    co_await engine::WaitForSeconds{TIME_WAIT_SERVER_REPLY};
    // Cleared before HideMsg, which would otherwise find the handle through StopWaitingReset and
    // stop the very coroutine that is running.
    m_nWaitingReset = 0;
    engine::Log::Debug("> waiting for the server timed out");
    HideMsg(true);
}

void MsgBox::StopWaitingReset() {
    // The handle becomes 0 as it is handed over, so 0 always means that no reset is pending and
    // Waiting may start a new one.
    if (m_nWaitingReset != 0) StopCoroutine(std::exchange(m_nWaitingReset, 0));
}

// Closes whichever view is up, without telling the box's target. The argument is ignored. The tabs
// keep their own active state, which is why ShownTab looks at the root first.
void MsgBox::HideMsg(bool /*bAll*/) {
    if (m_bEventSystemOff) {
        if (GameObject* events = objEventSystem.Get()) events->SetActive(true);
        m_bEventSystemOff = false;
    }
    m_bWaitServer = false;
    StopWaitingReset();
    if (GameObject* root = objMsgRoot.Get()) root->SetActive(false);
}

void MsgBox::ShowTab(eTab eShow) {
    if (eShow != TAB_WAITING) {
        // The wait is over once something else replaces the spinner; its reset must not
        // hide what came instead.
        m_bWaitServer = false;
        StopWaitingReset();
    }
    // A bar or spinner that takes the place of a box gives the scene its input back, since HideMsg
    // has not run in between. For a new box the system stays off.
    if (eShow != TAB_BOX && m_bEventSystemOff) {
        if (GameObject* events = objEventSystem.Get()) events->SetActive(true);
        m_bEventSystemOff = false;
    }
    for (int i = 0; i < static_cast<int>(objTab.size()); ++i) {
        if (GameObject* tab = objTab[i].Get()) tab->SetActive(i == eShow);
    }
    if (GameObject* root = objMsgRoot.Get()) root->SetActive(true);
}

// The loading cover does not count: it has a root of its own, which IsFadeOutStarted reports on.
bool MsgBox::IsActiveMsg() const {
    const GameObject* root = objMsgRoot.Get();
    return root != nullptr && root->ActiveSelf();
}

// Gives the index in objTab of the view on screen, or -1 when the root is hidden or no tab is
// active.
int MsgBox::ShownTab() const {
    if (!IsActiveMsg()) return -1;
    for (int i = 0; i < static_cast<int>(objTab.size()); ++i) {
        if (const GameObject* tab = objTab[i].Get(); tab != nullptr && tab->ActiveSelf()) return i;
    }
    return -1;
}

void MsgBox::OnClickOk() {
    // Copied first: the callback may put up the next box.
    const MsgType type = _curType;
    const engine::Ref<GameObject> target = _target;
    const std::string func = _functionName;
    const std::any value = _value;
    // Hidden before the message is sent: the other way round, this call would close a box that the
    // callback has just put up.
    HideMsg(true);
    if (type == MsgType::MB_EXIT) {
        CommonManager::instance()->Exit();
        return;
    }
    // The target may have been destroyed while the box was up; the box then just closes. An empty
    // function name has the same effect.
    if (GameObject* object = target.Get(); object != nullptr && !func.empty()) {
        object->SendMessage(func, value);
    }
}

// The target is not told of a cancel. In a retry box this button carries the exit caption, so it
// leaves the game.
void MsgBox::OnClickCancel() {
    if (_curType == MsgType::MB_RETRY) CommonManager::instance()->Exit();
    HideMsg(true);
}

void MsgBox::OnBaseCancel() {
    if (_curType != MsgType::MB_OK_CANCEL) {
        const engine::Ref<GameObject> target = _target;
        const std::string func = _functionName;
        if (GameObject* object = target.Get(); object != nullptr && !func.empty()) {
            // Passes this object instead of the stored value, so a handler gets a different
            // argument from the back key than from the OK button.
            object->SendMessage(func, std::any(&gameObject()));
        }
    }
    OnClickCancel();
}

// The label must have its new text before it is measured. A printed size of 200 by 30 gives a
// background of 224 by 42. Without a background only the text is set.
void MsgBox::SetSizedText(UILabel* label, UISprite* background, const std::string& text) {
    if (label == nullptr) return;
    label->Text(text);
    if (background != nullptr) {
        const Vector2 printed = label->PrintedSize();
        background->Size(printed.x + kTextPadWidth, printed.y + kTextPadHeight);
    }
}

engine::UIPanel* MsgBox::LoadingPanel() const {
    GameObject* root = m_Loading.objRoot.Get();
    return root != nullptr ? root->GetComponent<engine::UIPanel>() : nullptr;
}

// The text is taken by value because the coroutine goes on over many frames, when a caller's
// string may be gone.
engine::Coroutine MsgBox::coFadeOut(std::string strText) {
    // The box may be destroyed during a wait, so after each one this reference is tested before
    // any member is used again.
    const engine::Ref<MsgBox> self(this);
    GameObject* root = m_Loading.objRoot.Get();
    if (root == nullptr) co_return;
    SetShown(m_Loading.labelText.Get(), false);
    SetShown(m_Loading.sprTextBg.Get(), false);
    // Made transparent before it is activated, so that the cover does not flash up at the alpha
    // left from its last use.
    if (engine::UIPanel* panel = LoadingPanel()) panel->Alpha(0.0f);
    root->SetActive(true);
    // coFadeIn counts on the same timer, so one fade has to finish before the other starts.
    m_fGrapTimer = 1.0f;
    while (m_fGrapTimer > 0.0f) {
        // The timer runs from 1 down to 0, taking 1 / FADE_SPEED seconds of real time, and alpha
        // is its complement: 0.25 left gives 0.75. The last step may go below 0, and the clamp
        // then holds alpha at 1.
        m_fGrapTimer -= engine::Time::UnscaledDeltaTime() * FADE_SPEED;
        if (engine::UIPanel* panel = LoadingPanel())
            panel->Alpha(1.0f - std::max(m_fGrapTimer, 0.0f));
        co_await engine::WaitFrames{1};
        if (!self) co_return;
    }
    // The text waits until the cover is opaque, then stays up until coFadeIn hides it.
    SetShown(m_Loading.labelText.Get(), true);
    SetShown(m_Loading.sprTextBg.Get(), true);
    SetSizedText(m_Loading.labelText.Get(), m_Loading.sprTextBg.Get(), strText);
}

// The way back from coFadeOut: hides the text at once, then lowers the cover's alpha from 1 to 0.
engine::Coroutine MsgBox::coFadeIn() {
    const engine::Ref<MsgBox> self(this);
    SetShown(m_Loading.labelText.Get(), false);
    SetShown(m_Loading.sprTextBg.Get(), false);
    m_fGrapTimer = 1.0f;
    while (m_fGrapTimer > 0.0f) {
        m_fGrapTimer -= engine::Time::UnscaledDeltaTime() * FADE_SPEED;
        if (engine::UIPanel* panel = LoadingPanel()) panel->Alpha(std::max(m_fGrapTimer, 0.0f));
        co_await engine::WaitFrames{1};
        if (!self) co_return;
    }
    // A cover at alpha 0 is still an active object that takes presses, so it has to be switched
    // off for the scene to get them.
    if (GameObject* root = m_Loading.objRoot.Get()) root->SetActive(false);
}

// True from the start of coFadeOut until coFadeIn has ended, including the time in between when
// the cover stands still.
bool MsgBox::IsFadeOutStarted() const {
    const GameObject* root = m_Loading.objRoot.Get();
    return root != nullptr && root->ActiveSelf();
}
