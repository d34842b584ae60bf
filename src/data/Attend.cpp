/*
 * Shows a wheel of ten gold amounts once per calendar day and pays out the one it stops on. Build
 * lays out the hidden window and keeps references to the parts that change later. tryAttendance
 * opens it for the day, OnClickAttendSpin draws the prize and starts the tween, the tween's end
 * calls OnFinishSpin, which pays, and OnClickAttendClose hides the window again. m_nRewardIndex
 * carries the drawn segment from the spin to the payout, so nothing may change it in between.
 */
#include "data/Attend.h"

#include <cmath>

#include "app/NumberText.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "services/AdsManager.h"
#include "services/AnalyticsHelper.h"
#include "ui/LobbyStyle.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::Vector2;

namespace {

constexpr float kWheelRadius = 210.0f;
constexpr float kLabelRadius = 150.0f;
constexpr Vector2 kWheelAt{-150, -10};

// Alternating warm and cool wedges, the big prizes in gold.
Color SegmentColor(int nIndex) {
    // With the present amounts segments 3 (1200) and 9 (900) turn gold; the other eight take the
    // palette colour of their index modulo five, so segment 5 is blue like segment 0.
    if (Attend::AttendGold[nIndex] >= 900) return UIBuilder::kGold;
    static constexpr Color kColors[] = {UIBuilder::kBlue, UIBuilder::kOrange, UIBuilder::kGreen,
                                        UIBuilder::kPurple, UIBuilder::kRed};
    return kColors[nIndex % 5];
}

void BuildWheel(Attend& attend, GameObject& window) {
    GameObject& frame = UIBuilder::Node("Wheel", window, kWheelAt);
    // Drawn from large shapes: a wheel this size shows the soft edge of a small one.
    const engine::Sprite disc = engine::RenderWorld::Get().Shape(ShapeKind::Circle, 512, 512);
    UIBuilder::Sprite(frame, ShapeKind::Circle, {2 * kWheelRadius + 28, 2 * kWheelRadius + 28},
                      UIBuilder::kInk, 2)
        ->Sprite(disc);
    GameObject& wheel = UIBuilder::Node("twRotate", frame);
    for (int i = 0; i < Attend::SEGMENTS; ++i) {
        // Segment i is centred at 90 + 36 i degrees, so that turning the wheel by -36 i brings
        // it to the top. A radial fill sweeps clockwise from twelve o'clock.
        const float centre = 90.0f + Attend::SEGMENT_DEGREES * static_cast<float>(i);
        engine::UISprite* wedge =
            UIBuilder::Shape(wheel, "Segment_" + std::to_string(i), ShapeKind::Circle, {},
                             {2 * kWheelRadius, 2 * kWheelRadius}, SegmentColor(i), 3);
        wedge->Sprite(disc);
        wedge->Type(engine::UISpriteType::Filled);
        wedge->FillDirection(engine::UIFillDirection::Radial360);
        wedge->FillAmount(1.0f / Attend::SEGMENTS);
        // A tenth of the circle filled clockwise from the top is centred at 72 degrees, so the
        // wedge turns by centre minus 72. Segment 0 turns by 18 and spans 72 to 108 degrees,
        // centred on 90.
        wedge->transform().LocalRotation(centre - (90.0f - Attend::SEGMENT_DEGREES * 0.5f));

        const float rad = centre * engine::math::kDeg2Rad;
        engine::UILabel* label =
            UIBuilder::Label(wheel, "labelGold_" + std::to_string(i),
                             {kLabelRadius * std::cos(rad), kLabelRadius * std::sin(rad)}, "", 28);
        label->Bold(true);
        label->Effect(engine::UITextEffect::Outline);
        label->EffectColor(UIBuilder::kInk);
        label->transform().LocalRotation(centre - 90.0f);
        attend.labelGolds[static_cast<std::size_t>(i)] = label;
    }
    UIBuilder::Shape(frame, "Hub", ShapeKind::Circle, {}, {70, 70}, UIBuilder::kPaper, 5);
    UIBuilder::Shape(frame, "HubMark", ShapeKind::Star, {}, {44, 44}, UIBuilder::kGold, 6);
    // The pointer stands over the wheel's top, tip down.
    GameObject& pointer = UIBuilder::Node("Pointer", frame, {0, kWheelRadius + 12});
    engine::UISprite* tip =
        UIBuilder::Sprite(pointer, ShapeKind::Triangle, {48, 56}, UIBuilder::kRed, 7);
    tip->transform().LocalRotation(180.0f);
    // The tween sits on the wheel node alone; hub and pointer hang from the frame and keep still
    // while it turns.
    attend.twRotate = wheel.AddComponent<engine::TweenRotation>();
    attend.twRotate->Method(engine::UITweenMethod::EaseOut);
    attend.twRotate->Enabled(false);
}

}  // namespace

// Awake subscribes to the tween only if twRotate is already set, so the references filled here
// must be in place before Awake runs. The component sits on parent, not on the window it hides and
// shows.
Attend* Attend::Build(GameObject& parent, int nDepth) {
    engine::Engine::BuildScope scope(parent.GetEngine());
    auto* attend = parent.AddComponent<Attend>();
    GameObject& window = LobbyStyle::Window(parent, "AttendPanel", {900, 560}, "Daily Reward",
                                            nDepth, parent, "OnClickAttendClose");
    attend->objRoot = &window;
    attend->objCloseBtn = window.Find("btnClose");
    BuildWheel(*attend, window);

    UIBuilder::Label(window, "labelInfo", {270, 150}, "Spin once a day\nfor free gold!", 30,
                     UIBuilder::kInk);
    attend->objSpinBtn =
        &UIBuilder::Button(window, "objSpinBtn", {270, -40}, {240, 96}, UIBuilder::kGreen, "SPIN",
                           &parent, "OnClickAttendSpin", {}, {.nFontSize = 40})
             ->gameObject();
    // The reward takes the same place as the spin button, so just one of the two may show at a
    // time.
    GameObject& reward = UIBuilder::Node("Reward", window, {270, -40});
    LobbyStyle::CoinIcon(reward, "sprCoin", {-70, 0}, 56, 6);
    engine::UILabel* amount =
        UIBuilder::Label(reward, "labelRewardGold", {30, 0}, "", 48, UIBuilder::kGold);
    amount->Bold(true);
    amount->Effect(engine::UITextEffect::Outline);
    amount->EffectColor(UIBuilder::kInk);
    attend->labelRewardGold = amount;
    window.SetActive(false);
    return attend;
}

// Segment 3 gives -(1800 + 108) = -1908: five full turns, then 108 degrees that bring its centre
// from 198 to 90, under the pointer.
float Attend::SpinTarget(int nIndex) {
    return -(SPIN_DEGREES + SEGMENT_DEGREES * static_cast<float>(nIndex));
}

void Attend::Awake() {
    // These names must match the strings that Build hands to the window and the spin button.
    RegisterMessage("OnClickAttendSpin", [this] { OnClickAttendSpin(); });
    RegisterMessage("OnClickAttendClose", [this] { OnClickAttendClose(); });
    if (twRotate) twRotate->OnFinished.Subscribe([this] { OnFinishSpin(); });
}

void Attend::tryAttendance() {
    // The check also records today as used, so a second call on the same day stops here.
    if (!PrefsManager::IsFirstLoginToday()) return;
    for (int i = 0; i < SEGMENTS; ++i) {
        if (engine::UILabel* label = labelGolds[static_cast<std::size_t>(i)].Get()) {
            label->Text(std::to_string(AttendGold[static_cast<std::size_t>(i)]));
        }
    }
    // SpinTarget is an absolute angle, so the wheel has to start from 0 to make its five full
    // turns.
    if (twRotate) twRotate->transform().LocalRotation(0.0f);
    if (objSpinBtn) objSpinBtn->SetActive(true);
    ShowReward(false);
    // The day's reward is not to be thrown away by a stray tap: closing comes after the spin.
    if (objCloseBtn) objCloseBtn->SetActive(false);
    if (objRoot) objRoot->SetActive(true);
    AdsManager::instance()->HideBandBanner();
}

void Attend::OnClickAttendSpin() {
    // The prize is settled here, before the wheel moves; the animation only shows it.
    m_nRewardIndex = engine::Random::Range(0, SEGMENTS);
    if (objSpinBtn) objSpinBtn->SetActive(false);
    engine::TweenRotation* tween = twRotate.Get();
    // Without a tween there is no end event to wait for, so the payout is called directly.
    if (tween == nullptr) {
        OnFinishSpin();
        return;
    }
    tween->From(tween->transform().LocalRotation());
    tween->To(SpinTarget(m_nRewardIndex));
    tween->Duration(SPIN_SECONDS);
    tween->ResetToBeginning();
    tween->Enabled(true);
}

void Attend::OnFinishSpin() {
    const int nGold = AttendGold[static_cast<std::size_t>(m_nRewardIndex)];
    DataManager::instance()->IncreaseGold(nGold);
    if (labelRewardGold) labelRewardGold->Text("+" + GroupThousands(nGold));
    ShowReward(true);
    if (objCloseBtn) objCloseBtn->SetActive(true);
    AnalyticsHelper::Attendance(nGold);
}

void Attend::OnClickAttendClose() {
    if (objRoot) objRoot->SetActive(false);
    AdsManager::instance()->ShowBandBanner();
}

void Attend::ShowReward(bool bShow) {
    if (!labelRewardGold) return;
    // The label's parent is the Reward node, so the coin icon appears and disappears with the
    // amount.
    if (GameObject* reward = labelRewardGold->gameObject().Parent()) reward->SetActive(bShow);
}

bool Attend::IsOpen() const {
    return objRoot && objRoot->ActiveSelf();
}
