/*
 * Shows the gold balance and animates changes to it. Awake writes the current balance and
 * subscribes to the data manager's gold event; an event starts coPopup, which shows the signed
 * change first and refreshes the balance afterwards. m_nPopup holds the running coroutine, 0 when
 * there is none, so a new change replaces one still in progress.
 */
#include "ui/Coin.h"

#include <cstdlib>

#include "app/NumberText.h"
#include "data/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "ui/LobbyStyle.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kPopupDelay = 0.2f;
constexpr float kPopupShown = 0.5f;
constexpr Vector2 kPopupAt{40, -46};

engine::UILabel* Popup(engine::GameObject& parent, const char* name, const Color& color) {
    engine::UILabel* label = UIBuilder::Label(parent, name, kPopupAt, "", 30, color, 8);
    label->Bold(true);
    label->Effect(engine::UITextEffect::Outline);
    label->EffectColor(UIBuilder::kInk);
    label->gameObject().SetActive(false);
    return label;
}

}  // namespace

Coin* Coin::Build(engine::GameObject& parent) {
    engine::Engine::BuildScope scope(parent.GetEngine());
    UIBuilder::Shape(parent, "sprBack", engine::ShapeKind::RoundedBox, {20, 0}, {230, 56},
                     UIBuilder::kBar, 0);
    auto* coin = parent.AddComponent<Coin>();
    coin->transIcon = &LobbyStyle::CoinIcon(parent, "transIcon", {-72, 0}, 48, 2);
    engine::UILabel* gold = UIBuilder::Label(parent, "labelMyGold", {36, 0}, "0", 30);
    gold->Bold(true);
    coin->labelMyGold = gold;
    coin->labelGainGold = Popup(parent, "labelGainGold", UIBuilder::kGold);
    coin->labelConsumeGold = Popup(parent, "labelConsumeGold", Color::Rgb(0xFF9292));
    return coin;
}

void Coin::Awake() {
    UpdateGold();
    m_goldUpdates = engine::Subscription(DataManager::ActionUpdateGold,
                                         [this](int n) { OnActionUpdateGold(n); });
}

void Coin::OnDestroy() {
    // The handler captures this, so the subscription must not outlive the component.
    m_goldUpdates.Reset();
}

void Coin::UpdateGold() {
    if (labelMyGold) labelMyGold->Text(GroupThousands(DataManager::instance()->GOLD()));
}

void Coin::OnActionUpdateGold(int nGold) {
    // Stopping a run also drops its balance refresh, but the new run reads the whole balance at
    // its end, so the counter still comes out right.
    if (m_nPopup != 0) StopCoroutine(m_nPopup);
    m_nPopup = StartCoroutine(coPopup(nGold));
}

engine::Coroutine Coin::coPopup(int nGold) {
    // A stopped or finished run leaves its label active, so both are hidden first.
    for (engine::UILabel* label : {labelGainGold.Get(), labelConsumeGold.Get()}) {
        if (label != nullptr) label->gameObject().SetActive(false);
    }
    co_await engine::WaitForSeconds{kPopupDelay};
    engine::UILabel* label = nGold <= 0 ? labelConsumeGold.Get() : labelGainGold.Get();
    if (label != nullptr) {
        // The sign is written separately: -1500 gives a minus and the grouped digits of 1500. A
        // change of 0 counts as a spend.
        label->Text((nGold <= 0 ? "-" : "+") + GroupThousands(std::llabs(nGold)));
        engine::GameObject& popup = label->gameObject();
        // An earlier slide may have left the label as low as y = -80 and faded out, so position
        // and alpha are put back for the new run.
        popup.transform().LocalPosition(kPopupAt);
        popup.SetActive(true);
        // It slides off the counter and fades while the balance catches up.
        engine::TweenPosition::Begin(popup, 0.9f, {kPopupAt.x, kPopupAt.y - 34.0f, 0.0f});
        label->Alpha(1.0f);
        engine::TweenAlpha::Begin(popup, 0.9f, 0.0f)->Delay(0.35f);
    }
    co_await engine::WaitForSeconds{kPopupShown};
    // This comes 0.7 seconds after the event, while the 0.9 second slide is still under way.
    UpdateGold();
    m_nPopup = 0;
}
